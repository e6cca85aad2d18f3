// The program's code page 437 texts and the wide characters of the Win32
// calls. Pure code without <windows.h>.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/text.h"

// The wide characters of the code page 437 bytes |text|: ASCII as it is,
// the bytes from 80h as their characters. Control bytes stay control
// characters, so that the file system can refuse them in a name.
std::wstring WideFromCp437(std::string_view text);

// The code page 437 bytes of |wide|; nothing when one of its characters is
// missing from the code page.
std::optional<Text> Cp437FromWide(std::wstring_view wide);

// The code page 437 bytes of |wide| for showing it: '?' for each character
// that the code page lacks. '?' is in no file name, so such a text names no
// file.
Text Cp437ShownFromWide(std::wstring_view wide);
