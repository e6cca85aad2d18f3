// DOS paths on a POSIX file system: the file system appears as drive Z:.
// Pure code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The host path of the DOS path |dos|: '\' and '/' both separate, a leading
// "Z:" or "z:" is dropped, a path without a leading separator stays relative
// to the current directory. Another drive letter gives nothing (path not
// found).
std::optional<std::string> HostPathOf(std::string_view dos);
