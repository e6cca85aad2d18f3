// Text outside the screen: the usage, the version, a refused argument and
// the lines of the list check, written to standard output or standard
// error as the host shows text, with no terminal mode set.
#pragma once

#include "core/text.h"

enum class PlainStream { kOutput, kError };

// Why a text did not reach its stream.
enum class LostOutput { kNone, kDiskFull, kClosed, kWriteError };

// For the options, before anything else writes or opens a file: a standard
// output or error that the program was started without stays one that
// takes nothing (what is written to it is lost, and no file the program
// opens takes its number).
void PreparePlainStreams();

// Writes the code page 437 |text| to |stream|: LF ends a line, every other
// byte is its glyph. On POSIX the glyphs go out in the locale's codeset
// (UTF-8, or its own bytes with a base letter or '?' for what it lacks)
// with LF; on Windows through the console's wide calls, or in UTF-8 with
// CR LF when the stream is a file or a pipe (what Notepad and today's tools
// read; a file that the text begins gets the byte order mark of UTF-8).
// What does not reach the stream is remembered (PlainTextLost).
void WritePlainText(PlainStream stream, const Text& text);

// kNone when every text written to |stream| reached it; else why the first
// one that did not was lost (a full disk, a closed descriptor or pipe).
LostOutput PlainTextLost(PlainStream stream);
