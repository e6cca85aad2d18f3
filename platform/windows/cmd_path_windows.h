// The form of a path that cmd keeps in its command line: cmd replaces
// %NAME% there even inside quotes, so a TEMP folder such as C:\Temp\%OS%
// would run another batch file (C:\Temp\Windows_NT\~zeig_pr.bat).
#pragma once

#include <optional>
#include <string>

// |path| when cmd keeps it as it is, else its short form when cmd keeps
// that; nothing when neither can be given (the short form needs the file or
// folder to exist).
std::optional<std::wstring> PathForCmdLine(const std::wstring& path);
