// The current directory on POSIX as the working directory's forms and the
// command processor's host paths both need it (directory_posix.cpp).
#pragma once

#include <optional>
#include <string>

#include "core/text.h"

// Whether |path| is absolute and names the current directory: the test of
// the logical path in PWD, which may be stale.
bool NamesCurrentDirectory(const std::string& path);

// The physical path of the current directory (getcwd); nothing when it
// cannot be found, with the errno why in |error|.
std::optional<std::string> PhysicalCurrentDirectory(int* error);

// The host path of the directory text |directory|: the current directory
// when its DOS form is that text, since a name may hold a backslash that the
// DOS form cannot tell from a separator; else the text's mapping.
std::string HostDirectoryOf(const Text& directory);
