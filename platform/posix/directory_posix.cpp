// The current directory on POSIX: the whole file system is drive Z:, the
// long form is the logical path in PWD, the short form the physical one.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/dos_path.h"
#include "core/working_directory.h"
#include "platform/environment.h"
#include "platform/host/host_directory.h"
#include "platform/posix/current_directory_posix.h"

namespace {

// The whole file system is drive Z:.
constexpr int kDriveZ = 25;

// errno of getcwd() -> the DOS error code shown in the failure line.
struct ErrorCode {
  int error_number;
  std::int16_t dos_code;
};
constexpr ErrorCode kDosCodes[] = {
    {ENOENT, 3},  // current directory removed: path not found
    {EACCES, 5},  // access denied
    {EPERM, 5},
    {ENOMEM, 8},  // insufficient memory
};
// The one code the short-name query of DOS itself reports: invalid drive.
constexpr std::int16_t kOtherDosCode = 15;

std::int16_t DosCodeOf(int error_number) {
  for (const ErrorCode& entry : kDosCodes) {
    if (entry.error_number == error_number) return entry.dos_code;
  }
  return kOtherDosCode;
}

// The logical path the shell keeps in PWD, when it still names the current
// directory; else "".
Text LongForm() {
  const Text logical = GetEnvironmentValue("PWD");
  if (!NamesCurrentDirectory(logical)) return {};
  return WorkingPathOfHostPath(logical);
}

}  // namespace

bool NamesCurrentDirectory(const std::string& path) {
  if (!path.starts_with('/')) return false;
  struct stat there {};
  struct stat here {};
  return stat(path.c_str(), &there) == 0 && stat(".", &here) == 0 &&
         there.st_dev == here.st_dev && there.st_ino == here.st_ino;
}

std::optional<std::string> PhysicalCurrentDirectory(int* error) {
  std::string buffer(256, '\0');
  while (getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) {
      *error = errno;
      return std::nullopt;
    }
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

// The host path of the directory text |directory|: the current directory
// when its DOS form is that text, since a name may hold a backslash that the
// DOS form cannot tell from a separator; else the text's mapping.
std::string HostDirectoryOf(const Text& directory) {
  std::vector<std::string> candidates = {GetEnvironmentValue("PWD")};
  int error = 0;
  if (std::optional<std::string> physical = PhysicalCurrentDirectory(&error)) {
    candidates.push_back(*std::move(physical));
  }
  for (const std::string& candidate : candidates) {
    if ("Z:\\" + WorkingPathOfHostPath(candidate) == directory &&
        NamesCurrentDirectory(candidate)) {
      return candidate;
    }
  }
  return HostPathOf(directory).value_or(std::string());
}

DirectoryLookup LookUpWorkingDirectory() {
  DirectoryLookup lookup;
  const auto short_form = [&lookup]() -> Text {
    int error = 0;
    const std::optional<std::string> physical =
        PhysicalCurrentDirectory(&error);
    if (!physical) {
      lookup.error_code = DosCodeOf(error);
      return {};
    }
    return WorkingPathOfHostPath(*physical);
  };
  lookup.directory = {kDriveZ, ChooseWorkingPath(LongForm(), short_form)};
  return lookup;
}
