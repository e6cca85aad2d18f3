// The terminal description through ncurses' terminfo library.
#include "system/terminal_description.h"

#include <string_view>

// term.h defines the capability names as macros: it comes last.
#include <curses.h>
#include <term.h>

namespace {

// The key capabilities whose strings win over the built-in tables.
constexpr std::string_view kKeyCapabilities[] = {
    "knp",   "kpp",   "kf1",   "kf2",   "kf3",   "kf4",   "kf5",   "kf6",
    "kf7",   "kf8",   "kf9",   "kf10",  "kf11",  "kf12",  "kcuu1", "kcud1",
    "kcub1", "kcuf1", "khome", "kend",  "kich1", "kdch1", "kNXT",  "kPRV",
    "kLFT",  "kRIT",  "kHOM",  "kEND",  "kIC",   "kDC",   "kri",   "kind",
    "kf13",  "kf14",  "kf15",  "kf16",  "kf17",  "kf18",  "kf19",  "kf20",
    "kf21",  "kf22",  "kf23",  "kf24",
};

std::string StringCapability(std::string_view name) {
  const char* value = tigetstr(std::string(name).c_str());
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

TerminalDescription ReadTerminalDescription() {
  TerminalDescription description;
  int error = 0;
  // No file descriptor: the size is the terminal layer's business.
  if (setupterm(nullptr, -1, &error) != OK) return description;
  description.found = true;
  description.erase_fills_background = tigetflag("bce") > 0;
  description.keypad_on = StringCapability("smkx");
  description.keypad_off = StringCapability("rmkx");
  for (const std::string_view name : kKeyCapabilities) {
    std::string value = StringCapability(name);
    if (!value.empty()) description.keys.emplace_back(name, std::move(value));
  }
  del_curterm(cur_term);
  return description;
}
