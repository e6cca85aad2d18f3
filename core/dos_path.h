// DOS paths: which names a file may have, and on a POSIX file system, which
// host path a DOS path names (the file system appears as drive Z:). Pure
// code.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The host path of the DOS path |dos|: '\' and '/' both separate, a leading
// "Z:" or "z:" is dropped, a path without a leading separator stays relative
// to the current directory. Another drive letter gives nothing (path not
// found).
std::optional<std::string> HostPathOf(std::string_view dos);

// Whether a path of drive Z: ("Z:\", "z:/") begins at |at| of |text|: how
// an entry names a file of this machine by its DOS path.
bool StartsDrivePath(std::string_view text, std::size_t at = 0);

// A DOS file name: no control character, none of "*?<>| and no colon but
// the one behind a drive letter; at most 129 characters. Long names allow
// more than one dot and the characters +,;=[].
bool IsValidFileName(std::string_view path);
