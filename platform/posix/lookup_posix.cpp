// The check's look at the POSIX file system, as /bin/sh finds programs.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "core/batch_line.h"
#include "core/dos_path.h"
#include "platform/lookup.h"
#include "platform/posix/current_directory_posix.h"

namespace {

// What /bin/sh searches when PATH is not set: its own default, as dash has
// it, which holds the folders of the other shells' defaults too.
constexpr std::string_view kDefaultSearchPath =
    "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin";

ProgramLookup::Outcome ProgramAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) {
    return ProgramLookup::Outcome::kMissing;
  }
  if (S_ISDIR(status.st_mode)) return ProgramLookup::Outcome::kFolder;
  if (!S_ISREG(status.st_mode) || ::access(path.c_str(), X_OK) != 0) {
    return ProgramLookup::Outcome::kNotRunnable;
  }
  return ProgramLookup::Outcome::kFound;
}

}  // namespace

ScannedLine ScanEntry(std::string_view command_text, const Text& directory,
                      const Text&) {
  return ScanShellLine(command_text, HostDirectoryOf(directory));
}

Text StartFolder(const Text& directory) { return HostDirectoryOf(directory); }

Text PathInFolder(const Text& folder, const Text& name) {
  if (name.starts_with('/') || folder.empty()) return name;
  std::string_view rest = name;
  while (rest.starts_with("./")) rest.remove_prefix(2);
  if (rest == "." || rest.empty()) return folder;
  return folder + (folder.ends_with('/') ? "" : "/") + Text(rest);
}

Text ParentFolder(const Text& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == Text::npos) return {};
  return slash == 0 ? Text("/") : path.substr(0, slash);
}

bool IsOptionWord(std::string_view word) { return word.starts_with('-'); }

bool IsProcessorCommand(std::string_view name) { return IsShellCommand(name); }

bool NamesPath(std::string_view word) {
  return word.find('/') != std::string_view::npos;
}

PathKind KindOfPath(const Text& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return PathKind::kMissing;
  return S_ISDIR(status.st_mode) ? PathKind::kFolder : PathKind::kFile;
}

// As /bin/sh: the first executable file of PATH's folders; where there is
// none but a file or folder of that name that cannot run, it says so.
ProgramLookup LookUpProgram(const Text& name, const Text& folder) {
  if (NamesPath(name)) {
    const Text path = PathInFolder(folder, name);
    return {ProgramAt(path), path};
  }
  const char* value = std::getenv("PATH");
  const std::string_view search =
      value != nullptr ? std::string_view(value) : kDefaultSearchPath;
  ProgramLookup lookup;
  for (std::size_t start = 0;;) {
    const std::size_t end = search.find(':', start);
    std::string_view directory = search.substr(start, end - start);
    if (directory.empty()) directory = ".";
    const Text candidate =
        PathInFolder(PathInFolder(folder, Text(directory)), name);
    const ProgramLookup::Outcome outcome = ProgramAt(candidate);
    if (outcome == ProgramLookup::Outcome::kFound) return {outcome, candidate};
    if (outcome != ProgramLookup::Outcome::kMissing &&
        lookup.outcome == ProgramLookup::Outcome::kMissing) {
      lookup = {outcome, candidate};
    }
    if (end == std::string_view::npos) return lookup;
    start = end + 1;
  }
}

Text ProcessorRefusal(const Text& line, const InsertedTexts& inserted) {
  const BatchLine parsed =
      ParseBatchLine(line, inserted, HostDirectoryOf(inserted.directory));
  return parsed.error == kRefusedSyntax ? parsed.error : Text();
}

bool BatchFileCarries(char32_t) { return true; }

Text HostForm(const Text& path) { return HostPathOf(path).value_or(path); }

std::size_t MaxBatchLineLength() { return kMaxTextLength; }
