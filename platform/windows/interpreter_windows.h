// Which interpreter COMSPEC names. CreateProcess looks for a name without
// a full path in the program's folder and the current one first, the
// talk's folder: a COMSPEC of "cmd.exe" or ".\cmd.exe" would run a cmd.exe
// planted there. No Windows header, so both builds test it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The interpreter that the COMSPEC value |comspec| names, without the
// quotes around it (or anywhere in it: no file name holds one), when that is
// a full path: a drive letter with its root ("C:\", "C:/") or a network
// path ("\\server\share\..."). Nothing otherwise: an empty value, a bare
// name, a relative path, one from the current drive's root ("\x\cmd.exe")
// or the current folder of a drive ("C:cmd.exe").
std::optional<std::wstring> InterpreterOfComspec(std::wstring_view comspec);
