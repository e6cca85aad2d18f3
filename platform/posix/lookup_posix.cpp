// The check's look at the POSIX file system, as /bin/sh finds programs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "core/dos_path.h"
#include "platform/lookup.h"

namespace {

std::optional<std::string> Host(const Text& path) { return HostPathOf(path); }

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

std::vector<ScannedWord> ScanEntryWords(std::string_view command_text) {
  return ScanShellLine(command_text);
}

bool IsProcessorCommand(std::string_view name) { return IsShellCommand(name); }

bool NamesPath(std::string_view word) {
  return word.find_first_of("/\\") != std::string_view::npos;
}

bool ProgramExists(const Text& name) {
  if (NamesPath(name)) {
    const std::optional<std::string> path = Host(name);
    return path && IsExecutableFile(*path);
  }
  const char* value = std::getenv("PATH");
  // The shell's own search list when PATH is unset.
  const std::string_view search = value != nullptr ? value : "/usr/bin:/bin";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = search.find(':', start);
    std::string_view directory = search.substr(start, end - start);
    if (directory.empty()) directory = ".";
    std::string candidate(directory);
    candidate.push_back('/');
    candidate.append(name);
    if (IsExecutableFile(candidate)) return true;
    if (end == std::string_view::npos) return false;
    start = end + 1;
  }
}

bool PathExists(const Text& path) {
  const std::optional<std::string> host = Host(path);
  struct stat status {};
  return host && ::stat(host->c_str(), &status) == 0;
}

Text HostForm(const Text& path) { return Host(path).value_or(path); }

std::size_t MaxBatchLineLength() { return kMaxTextLength; }
