// TEMP on POSIX: the variable when it is set, else a folder of the user's
// own, made safely when the first entry starts. On a shared machine the way
// to that folder may lead through folders of other users (root with
// another user's HOME): nothing is made inside those.
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dos_path.h"
#include "core/failure.h"
#include "platform/environment.h"
#include "platform/posix/descriptor_posix.h"
#include "platform/temp_folder.h"

namespace {

constexpr char kFolderName[] = "folienreihe";
// Write permission for the group or for others.
constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// The variable |name| when it holds an absolute path: a relative one would
// name a folder somewhere below wherever the program was started.
std::string AbsolutePathIn(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] == '/' ? value : "";
}

std::string Home() {
  if (std::string home = AbsolutePathIn("HOME"); !home.empty()) return home;
  const passwd* entry = ::getpwuid(::geteuid());
  return entry != nullptr && entry->pw_dir != nullptr && entry->pw_dir[0] == '/'
             ? entry->pw_dir
             : "";
}

std::string Below(std::string folder, std::string_view name) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (folder.back() != '/') folder += '/';
  folder += name;
  return folder;
}

bool IsPrivateOwnFolder(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
         status.st_uid == ::geteuid() && (status.st_mode & 0777) == 0700;
}

// The user's own folder; empty when there is no home to put it in.
std::string OwnFolder() {
  const std::string runtime = AbsolutePathIn("XDG_RUNTIME_DIR");
  if (!runtime.empty() && IsPrivateOwnFolder(runtime)) {
    return Below(runtime, kFolderName);
  }
  std::string cache = AbsolutePathIn("XDG_CACHE_HOME");
  if (cache.empty()) {
    const std::string home = Home();
    if (home.empty()) return {};
    cache = Below(home, ".cache");
  }
  return Below(cache, kFolderName);
}

// The folder above |path|: "/" for "/x".
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

// The deepest folder on the way to a path that can be looked at (the path
// itself when it exists), and the names below it that do not exist yet.
struct Way {
  std::string existing;
  std::vector<std::string> missing;  // deepest first
};

Way WayTo(const std::string& path) {
  Way way{path, {}};
  struct stat status {};
  while (way.existing != "/" && ::stat(way.existing.c_str(), &status) != 0 &&
         (errno == ENOENT || errno == ENOTDIR)) {
    const std::string parent = Parent(way.existing);
    const std::size_t name = parent == "/" ? 1 : parent.size() + 1;
    // "a//b" has an empty name between its slashes.
    if (name < way.existing.size()) {
      way.missing.push_back(way.existing.substr(name));
    }
    way.existing = parent;
  }
  return way;
}

// What keeps the missing folders of |way| from being made in
// |way.existing|; nothing when they can be.
std::optional<FolderInTheWay> InTheWay(const Way& way) {
  using Why = FolderInTheWay::Why;
  struct stat status {};
  if (::stat(way.existing.c_str(), &status) != 0) {
    return FolderInTheWay{Why::kNotWritable, way.existing};
  }
  if (!S_ISDIR(status.st_mode)) {
    return FolderInTheWay{Why::kNotAFolder, way.existing};
  }
  if (status.st_uid != ::geteuid()) {
    return FolderInTheWay{Why::kOthersFolder, way.existing};
  }
  if (::faccessat(AT_FDCWD, way.existing.c_str(), W_OK | X_OK, AT_EACCESS) !=
      0) {
    return FolderInTheWay{Why::kNotWritable, way.existing};
  }
  return std::nullopt;
}

// Opens the folder |name| in |parent| without following a link, when it is
// the user's own.
Descriptor OpenOwnFolderIn(int parent, const char* name) {
  Descriptor folder(
      ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  struct stat status {};
  if (folder.is_open() &&
      (::fstat(folder.get(), &status) != 0 || status.st_uid != ::geteuid())) {
    folder.Close();
  }
  return folder;
}

// Makes |folder| with its missing parents, each mode 0700 inside a folder of
// the user's own, and takes away what others may write in it. Each step
// holds the folder it came from open, so nobody can swap the way meanwhile.
bool MakeOwnFolder(const std::string& folder) {
  const Way way = WayTo(folder);
  if (!way.missing.empty() && InTheWay(way)) return false;
  // The folder that exists may be reached through a link (~/.cache may lead
  // elsewhere); the user's own folder itself never is.
  Descriptor current =
      way.missing.empty()
          ? OpenOwnFolderIn(AT_FDCWD, folder.c_str())
          : OpenOwnFolderIn(AT_FDCWD, (way.existing + "/.").c_str());
  for (auto name = way.missing.rbegin();
       current.is_open() && name != way.missing.rend(); ++name) {
    if (::mkdirat(current.get(), name->c_str(), 0700) != 0 && errno != EEXIST) {
      return false;
    }
    current = OpenOwnFolderIn(current.get(), name->c_str());
  }
  struct stat status {};
  return current.is_open() && ::fstat(current.get(), &status) == 0 &&
         ((status.st_mode & kOthersWrite) == 0 ||
          ::fchmod(current.get(), 0700) == 0);
}

// Whether TempValue stands for the folder of the user's own.
bool TempIsUsersOwnFolder() { return GetEnvironmentValue("TEMP").empty(); }

}  // namespace

Text TempValue() {
  Text value = GetEnvironmentValue("TEMP");
  if (value.empty()) value = OwnFolder();
  return value;
}

void PrepareTempFolder(CallSite at) {
  if (!TempIsUsersOwnFolder()) return;
  const std::string folder = OwnFolder();
  if (folder.empty() || !MakeOwnFolder(folder)) {
    ReportRunTimeError(Failure::kPathFileAccessError, at);
  }
}

namespace {

// The user's own folder as the first start would find it.
TempState StateOfOwnFolder(const std::string& folder) {
  if (folder.empty()) return TempState::kCannotBeMade;
  struct stat status {};
  if (::lstat(folder.c_str(), &status) != 0) {
    // A folder on the way that cannot be searched.
    if (errno != ENOENT && errno != ENOTDIR) return TempState::kNotWritable;
    return InTheWay(WayTo(folder)) ? TempState::kCannotBeMade
                                   : TempState::kToBeMade;
  }
  if (S_ISLNK(status.st_mode)) return TempState::kLink;
  if (!S_ISDIR(status.st_mode)) return TempState::kNotAFolder;
  if (status.st_uid != ::geteuid()) return TempState::kOthersFolder;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return TempState::kNotWritable;
  }
  return (status.st_mode & kOthersWrite) != 0 ? TempState::kOpenToOthers
                                              : TempState::kUsable;
}

}  // namespace

TempState StateOfTempFolder() {
  if (TempIsUsersOwnFolder()) return StateOfOwnFolder(OwnFolder());
  const std::optional<std::string> host = HostPathOf(TempValue());
  if (!host) return TempState::kMissing;
  const std::string path = host->empty() ? "/" : *host;
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return TempState::kMissing;
  if (!S_ISDIR(status.st_mode)) return TempState::kNotAFolder;
  if (::access(path.c_str(), W_OK | X_OK) != 0) return TempState::kNotWritable;
  return TempState::kUsable;
}

FolderInTheWay FolderInTheWayOfTemp() {
  const std::string folder = OwnFolder();
  if (folder.empty()) return {};
  return InTheWay(WayTo(folder)).value_or(FolderInTheWay{});
}

TempFileState StateOfTempFile(const Text& name) {
  const std::optional<std::string> path = HostPathOf(name);
  struct stat status {};
  // What cannot be looked at is the folder's matter.
  if (!path || ::lstat(path->c_str(), &status) != 0) {
    return TempFileState::kUsable;
  }
  if (status.st_uid != ::geteuid()) return TempFileState::kOthers;
  if (S_ISLNK(status.st_mode)) return TempFileState::kLink;
  if (S_ISDIR(status.st_mode)) return TempFileState::kFolder;
  if (!S_ISREG(status.st_mode)) return TempFileState::kSpecial;
  if (status.st_nlink > 1) return TempFileState::kSecondName;
  if (::faccessat(AT_FDCWD, path->c_str(), W_OK, AT_EACCESS) != 0) {
    return TempFileState::kReadOnly;
  }
  return TempFileState::kUsable;
}
