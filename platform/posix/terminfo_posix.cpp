// The terminal description through ncurses' terminfo library.
#include "platform/posix/terminal_description.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/terminal_keys.h"
#include "platform/posix/descriptor_posix.h"

// term.h defines the capability names as macros: it comes last.
#include <curses.h>
#include <term.h>

namespace {

std::string StringCapability(std::string_view name) {
  const char* value = tigetstr(std::string(name).c_str());
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

TerminalDescription ReadHere() {
  TerminalDescription description;
  int error = 0;
  // No file descriptor: the size is the terminal layer's business.
  if (setupterm(nullptr, -1, &error) != OK) return description;
  description.found = true;
  description.erase_fills_background = tigetflag("bce") > 0;
  description.keypad_on = StringCapability("smkx");
  description.keypad_off = StringCapability("rmkx");
  description.line_set = {StringCapability("acsc"), StringCapability("smacs"),
                          StringCapability("rmacs"), StringCapability("enacs")};
  for (const std::string_view name : KeyCapabilityNames()) {
    std::string value = StringCapability(name);
    if (!value.empty()) description.keys.emplace_back(name, std::move(value));
  }
  del_curterm(cur_term);
  return description;
}

// The description as the child hands it over: fields with their lengths.
void PutField(std::string& out, std::string_view field) {
  const auto length = static_cast<std::uint32_t>(field.size());
  out.append(reinterpret_cast<const char*>(&length), sizeof length);
  out.append(field);
}

bool TakeField(std::string_view& in, std::string& field) {
  std::uint32_t length = 0;
  if (in.size() < sizeof length) return false;
  std::memcpy(&length, in.data(), sizeof length);
  in.remove_prefix(sizeof length);
  if (in.size() < length) return false;
  field.assign(in.substr(0, length));
  in.remove_prefix(length);
  return true;
}

std::string Encode(const TerminalDescription& description) {
  std::string out;
  PutField(out, description.found ? "1" : "0");
  PutField(out, description.erase_fills_background ? "1" : "0");
  PutField(out, description.keypad_on);
  PutField(out, description.keypad_off);
  const LineSet& line_set = description.line_set;
  for (const std::string* field :
       {&line_set.pairs, &line_set.enter, &line_set.exit, &line_set.enable}) {
    PutField(out, *field);
  }
  for (const auto& [name, value] : description.keys) {
    PutField(out, name);
    PutField(out, value);
  }
  return out;
}

std::optional<TerminalDescription> Decode(std::string_view in) {
  TerminalDescription description;
  std::string found;
  std::string bce;
  if (!TakeField(in, found) || !TakeField(in, bce) ||
      !TakeField(in, description.keypad_on) ||
      !TakeField(in, description.keypad_off)) {
    return std::nullopt;
  }
  LineSet& line_set = description.line_set;
  for (std::string* field :
       {&line_set.pairs, &line_set.enter, &line_set.exit, &line_set.enable}) {
    if (!TakeField(in, *field)) return std::nullopt;
  }
  description.found = found == "1";
  description.erase_fills_background = bce == "1";
  while (!in.empty()) {
    std::string name;
    std::string value;
    if (!TakeField(in, name) || !TakeField(in, value)) return std::nullopt;
    description.keys.emplace_back(std::move(name), std::move(value));
  }
  return description;
}

[[noreturn]] void HandOverAndExit(int fd) {
  const std::string bytes = Encode(ReadHere());
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(1);
    written += static_cast<std::size_t>(n);
  }
  _exit(0);
}

}  // namespace

TerminalDescription ReadTerminalDescription() {
  // The library reads the database through stdio and asks the locale: the
  // pages that touches would stay with the program for its whole run, so a
  // short-lived child reads the entry and hands it over.
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return ReadHere();
  const Descriptor from_child(ends[0]);
  Descriptor to_parent(ends[1]);
  const pid_t child = fork();
  if (child < 0) return ReadHere();
  if (child == 0) HandOverAndExit(to_parent.get());
  to_parent.Close();
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(from_child.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const bool handed_over = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (handed_over) {
    if (auto description = Decode(bytes)) return *std::move(description);
  }
  return ReadHere();
}
