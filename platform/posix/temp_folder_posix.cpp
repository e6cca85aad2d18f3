// TEMP on POSIX: the variable when it is set, else a folder of the user's
// own, made safely when the first entry starts.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/dos_path.h"
#include "core/failure.h"
#include "platform/environment.h"
#include "platform/posix/file_errors_posix.h"
#include "platform/temp_folder.h"

namespace {

constexpr char kFolderName[] = "folienreihe";

bool IsOwnFolder(const std::string& path, bool private_only) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() &&
         (!private_only || (status.st_mode & 0777) == 0700);
}

std::string Home() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != 0) {
    return home;
  }
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
}

// The user's own folder; empty when there is no home to put it in.
std::string OwnFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && *runtime == '/' &&
      IsOwnFolder(runtime, /*private_only=*/true)) {
    return std::string(runtime) + "/" + kFolderName;
  }
  const std::string home = Home();
  if (home.empty() || home.front() != '/') return {};
  return home + (home.back() == '/' ? "" : "/") + ".cache/" + kFolderName;
}

}  // namespace

Text TempValue() {
  Text value = GetEnvironmentValue("TEMP");
  if (value.empty()) value = OwnFolder();
  return value;
}

bool TempIsUsersOwnFolder() {
  return GetEnvironmentValue("TEMP").empty() && !OwnFolder().empty();
}

void PrepareTempFolder(CallSite at) {
  if (!TempIsUsersOwnFolder()) return;
  const std::string folder = OwnFolder();
  // The missing parents first (~/.cache of a new account), private as the
  // folder itself.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    ::mkdir(folder.substr(0, slash).c_str(), 0700);
  }
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    ReportRunTimeError(
        FileFailureOfOpening(errno, folder, FileOperation::kOpenForWriting),
        at);
  }
  // Never followed: whoever put a link or a folder of theirs here would get
  // the batch file.
  if (!IsOwnFolder(folder, /*private_only=*/false)) {
    ReportRunTimeError(Failure::kPathFileAccessError, at);
  }
}

TempState StateOfTempFolder() {
  const Text value = TempValue();
  const std::optional<std::string> host = HostPathOf(value);
  if (!host) return TempState::kMissing;
  const std::string path = host->empty() ? "/" : *host;
  struct stat status {};
  if (TempIsUsersOwnFolder()) {
    if (::lstat(path.c_str(), &status) != 0) {
      return errno == ENOENT ? TempState::kToBeMade : TempState::kMissing;
    }
    if (!IsOwnFolder(path, /*private_only=*/false)) return TempState::kRefused;
  }
  if (::stat(path.c_str(), &status) != 0) return TempState::kMissing;
  if (!S_ISDIR(status.st_mode)) return TempState::kNotAFolder;
  if (::access(path.c_str(), W_OK | X_OK) != 0) return TempState::kNotWritable;
  return TempState::kUsable;
}
