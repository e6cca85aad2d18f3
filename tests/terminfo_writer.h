// Compiled terminfo entries for the tests, written byte by byte in the
// layout of term(5) as ncurses' tic writes it: the legacy part, with 16-bit
// or 32-bit numbers, and the extended part when there is one. Header-only,
// for the unit tests and the fuzz target alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct TerminfoSource {
  std::string names = "test|a terminal of the tests";
  std::vector<int> flags;    // by place: 1 set, 0 absent, -2 cancelled
  std::vector<int> numbers;  // by place: -1 absent, -2 cancelled
  // By place; nullopt is absent, and |cancelled| lists the places written
  // as cancelled instead.
  std::vector<std::optional<std::string>> strings;
  std::vector<std::size_t> cancelled;
  std::vector<std::pair<std::string, int>> extended_flags;
  std::vector<std::pair<std::string, int>> extended_numbers;
  std::vector<std::pair<std::string, std::optional<std::string>>>
      extended_strings;
  bool long_numbers = false;  // the 32-bit format of ncurses 6.1
};

namespace terminfo_writer {

inline void Short(std::string& out, int value) {
  const auto bits = static_cast<std::uint16_t>(value);
  out.push_back(static_cast<char>(bits & 0xFF));
  out.push_back(static_cast<char>(bits >> 8));
}

inline void Number(std::string& out, int value, bool long_numbers) {
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < (long_numbers ? 4 : 2); ++i) {
    out.push_back(static_cast<char>((bits >> (8 * i)) & 0xFF));
  }
}

inline void Pad(std::string& out) {
  if (out.size() % 2 != 0) out.push_back('\0');
}

// Appends |value| to |table| and gives its offset.
inline int Add(std::string& table, const std::string& value) {
  const int offset = static_cast<int>(table.size());
  table += value;
  table.push_back('\0');
  return offset;
}

}  // namespace terminfo_writer

inline std::string WriteTerminfo(const TerminfoSource& source) {
  using namespace terminfo_writer;
  std::string table;
  std::vector<int> offsets;
  for (std::size_t i = 0; i < source.strings.size(); ++i) {
    int offset = -1;
    for (const std::size_t place : source.cancelled) {
      if (place == i) offset = -2;
    }
    if (offset == -1 && source.strings[i])
      offset = Add(table, *source.strings[i]);
    offsets.push_back(offset);
  }
  std::string out;
  Short(out, source.long_numbers ? 01036 : 0432);
  Short(out, static_cast<int>(source.names.size() + 1));
  Short(out, static_cast<int>(source.flags.size()));
  Short(out, static_cast<int>(source.numbers.size()));
  Short(out, static_cast<int>(offsets.size()));
  Short(out, static_cast<int>(table.size()));
  out += source.names;
  out.push_back('\0');
  for (const int flag : source.flags) out.push_back(static_cast<char>(flag));
  Pad(out);
  for (const int number : source.numbers) {
    Number(out, number, source.long_numbers);
  }
  for (const int offset : offsets) Short(out, offset);
  out += table;

  const std::size_t extended = source.extended_flags.size() +
                               source.extended_numbers.size() +
                               source.extended_strings.size();
  if (extended == 0) return out;
  std::string values;
  std::vector<int> value_offsets;
  for (const auto& [name, value] : source.extended_strings) {
    value_offsets.push_back(value ? Add(values, *value) : -1);
  }
  std::string names;
  std::vector<int> name_offsets;
  for (const auto& [name, flag] : source.extended_flags) {
    name_offsets.push_back(Add(names, name));
  }
  for (const auto& [name, number] : source.extended_numbers) {
    name_offsets.push_back(Add(names, name));
  }
  for (const auto& [name, value] : source.extended_strings) {
    name_offsets.push_back(Add(names, name));
  }
  int items = static_cast<int>(name_offsets.size());
  for (const int offset : value_offsets) items += offset >= 0 ? 1 : 0;
  Pad(out);
  Short(out, static_cast<int>(source.extended_flags.size()));
  Short(out, static_cast<int>(source.extended_numbers.size()));
  Short(out, static_cast<int>(source.extended_strings.size()));
  Short(out, items);
  Short(out, static_cast<int>(values.size() + names.size()));
  for (const auto& [name, flag] : source.extended_flags) {
    out.push_back(static_cast<char>(flag));
  }
  Pad(out);
  for (const auto& [name, number] : source.extended_numbers) {
    Number(out, number, source.long_numbers);
  }
  for (const int offset : value_offsets) Short(out, offset);
  for (const int offset : name_offsets) Short(out, offset);
  out += values;
  out += names;
  return out;
}
