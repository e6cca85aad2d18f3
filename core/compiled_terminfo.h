// A terminal description in the compiled form of the terminfo database
// (term(5)): the legacy layout with 16-bit or 32-bit numbers and ncurses'
// extended capabilities after it. Pure code that takes any bytes: a file of
// the database may be damaged, cut short or no description at all, and
// then it is none, never a crash or a read out of bounds. The POSIX
// terminal finds the file and names the capabilities.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The largest compiled entry ncurses writes; a larger file is none.
inline constexpr std::size_t kMaxCompiledTerminfoSize = 32768;

struct CompiledTerminfo {
  // The standard capabilities by their place in the format's fixed order
  // (that of ncurses' boolnames and strnames). A string that is absent,
  // cancelled or does not lie whole in the string table is empty.
  std::vector<bool> flags;
  std::vector<std::string> strings;
  // The extended capabilities, by the names the entry gives them.
  std::vector<std::pair<std::string, bool>> extended_flags;
  std::vector<std::pair<std::string, std::string>> extended_strings;
};

// The entry in |bytes|; nullopt when they are no compiled entry: a wrong
// magic number, a negative count, names without their NUL, a section that
// runs past the end, or bytes after the last section (tic writes none, so
// they show counts that are not the entry's).
std::optional<CompiledTerminfo> ParseCompiledTerminfo(std::string_view bytes);
