// Text outside the screen: the usage, the version, a refused argument and
// the lines of the list check, written to standard output or standard
// error as the host shows text, with no terminal mode set.
#pragma once

#include "core/text.h"

enum class PlainStream { kOutput, kError };

// Writes the code page 437 |text| to |stream|: LF ends a line, every other
// byte is its glyph. On POSIX the glyphs go out in the locale's codeset
// (UTF-8, or its own bytes with a base letter or '?' for what it lacks)
// with LF; on Windows through the console's wide calls, or as code page 437
// bytes with CR LF when the stream is no console.
void WritePlainText(PlainStream stream, const Text& text);
