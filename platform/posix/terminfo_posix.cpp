// The terminal description, read by the program itself from the compiled
// terminfo database, in its own process and without ncurses' library: a
// damaged entry cannot crash the start, a FIFO in its place cannot hang
// it, and neither the library's loading nor its pages cost the start.
#include "platform/posix/terminal_description.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/terminal_keys.h"
#include "core/terminfo_names.h"
#include "platform/posix/descriptor_posix.h"

namespace {

// Where ncurses on Debian looks after the places the environment names;
// /usr/share/terminfo is the place on most other systems.
constexpr std::string_view kSystemDirectories[] = {
    "/etc/terminfo", "/lib/terminfo", "/usr/share/terminfo"};

// A name that would lead the path elsewhere is no terminal's.
bool UsableName(std::string_view name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

std::string Variable(const char* name) {
  const char* value = getenv(name);
  return value != nullptr ? value : "";
}

std::vector<std::string> SearchDirectories() {
  std::vector<std::string> directories;
  const auto add = [&](std::string_view directory) {
    if (directory.empty()) return;
    if (std::find(directories.begin(), directories.end(), directory) ==
        directories.end()) {
      directories.emplace_back(directory);
    }
  };
  add(Variable("TERMINFO"));
  if (const std::string home = Variable("HOME"); !home.empty()) {
    add(home + "/.terminfo");
  }
  const std::string list = Variable("TERMINFO_DIRS");
  std::string_view rest = list;
  while (!list.empty()) {
    const std::size_t colon = rest.find(':');
    const std::string_view piece = rest.substr(0, colon);
    if (piece.empty()) {
      // An empty piece stands for the system's places.
      for (const std::string_view system : kSystemDirectories) add(system);
    } else {
      add(piece);
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  for (const std::string_view system : kSystemDirectories) add(system);
  return directories;
}

// The bytes of |path| when it is a regular file of a size an entry can
// have. A FIFO or a device is never opened: opening one may wait forever
// or do something to the device.
std::optional<std::string> ReadEntryFile(const std::string& path) {
  struct stat status {};
  if (stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return std::nullopt;
  }
  const Descriptor file(
      open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // It may have been swapped for something else meanwhile.
  if (!file.is_open() || fstat(file.get(), &status) != 0 ||
      !S_ISREG(status.st_mode) ||
      static_cast<std::size_t>(status.st_size) > kMaxCompiledTerminfoSize) {
    return std::nullopt;
  }
  // One byte more than it has shows a file that grows meanwhile.
  std::string bytes(static_cast<std::size_t>(status.st_size) + 1, '\0');
  std::size_t length = 0;
  while (length < bytes.size()) {
    const ssize_t count =
        read(file.get(), bytes.data() + length, bytes.size() - length);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return std::nullopt;
    if (count == 0) break;
    length += static_cast<std::size_t>(count);
  }
  if (length >= bytes.size()) return std::nullopt;
  bytes.resize(length);
  return bytes;
}

// The file of |name| under |directory|: by its first character, or by
// that character in hexadecimal where the file system ignores case.
std::optional<CompiledTerminfo> EntryIn(const std::string& directory,
                                        std::string_view name) {
  static constexpr char kDigits[] = "0123456789abcdef";
  const auto first = static_cast<unsigned char>(name[0]);
  const char hex[] = {kDigits[first >> 4], kDigits[first & 0xF]};
  for (const std::string& folder :
       {std::string(1, name[0]), std::string(hex, sizeof hex)}) {
    const std::string path = directory + "/" + folder + "/" + std::string(name);
    if (const auto bytes = ReadEntryFile(path)) {
      if (auto entry = ParseCompiledTerminfo(*bytes)) return entry;
    }
  }
  return std::nullopt;
}

std::optional<std::size_t> PlaceOf(std::span<const std::string_view> names,
                                   std::string_view name) {
  const auto place = std::find(names.begin(), names.end(), name);
  if (place == names.end()) return std::nullopt;
  return static_cast<std::size_t>(place - names.begin());
}

}  // namespace

std::optional<CompiledTerminfo> FindTerminfoEntry(std::string_view name) {
  if (!UsableName(name)) return std::nullopt;
  for (const std::string& directory : SearchDirectories()) {
    // A damaged entry is passed over, as ncurses passes over it.
    if (auto entry = EntryIn(directory, name)) return entry;
  }
  return std::nullopt;
}

std::string EntryString(const CompiledTerminfo& entry, std::string_view name) {
  if (const auto place = PlaceOf(TerminfoStringNames(), name)) {
    return *place < entry.strings.size() ? entry.strings[*place] : "";
  }
  for (const auto& [extended, value] : entry.extended_strings) {
    if (extended == name) return value;
  }
  return {};
}

bool EntryFlag(const CompiledTerminfo& entry, std::string_view name) {
  if (const auto place = PlaceOf(TerminfoFlagNames(), name)) {
    return *place < entry.flags.size() && entry.flags[*place];
  }
  for (const auto& [extended, value] : entry.extended_flags) {
    if (extended == name) return value;
  }
  return false;
}

TerminalDescription ReadTerminalDescription() {
  TerminalDescription description;
  const std::optional<CompiledTerminfo> entry =
      FindTerminfoEntry(Variable("TERM"));
  if (!entry) return description;
  description.found = true;
  description.erase_fills_background = EntryFlag(*entry, "bce");
  description.keypad_on = EntryString(*entry, "smkx");
  description.keypad_off = EntryString(*entry, "rmkx");
  description.line_set = {
      EntryString(*entry, "acsc"), EntryString(*entry, "smacs"),
      EntryString(*entry, "rmacs"), EntryString(*entry, "enacs")};
  for (const std::string_view name : KeyCapabilityNames()) {
    std::string value = EntryString(*entry, name);
    if (!value.empty()) description.keys.emplace_back(name, std::move(value));
  }
  return description;
}
