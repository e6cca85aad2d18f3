#include "platform/windows/wide_arguments_windows.h"

#include <cstddef>

namespace {

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// Where the program's name at the start of |line| ends: at the first blank
// or tab outside quotes.
std::size_t EndOfProgramName(std::wstring_view line) {
  bool quoted = false;
  std::size_t end = 0;
  for (; end < line.size() && (quoted || !IsBlank(line[end])); ++end) {
    if (line[end] == L'"') quoted = !quoted;
  }
  return end;
}

// Reads the argument that starts at |at| into |argument|; returns where
// reading stopped.
std::size_t ReadArgument(std::wstring_view line, std::size_t at,
                         std::wstring& argument) {
  bool quoted = false;
  while (at < line.size() && (quoted || !IsBlank(line[at]))) {
    std::size_t backslashes = 0;
    while (at < line.size() && line[at] == L'\\') {
      ++backslashes;
      ++at;
    }
    if (at == line.size() || line[at] != L'"') {
      argument.append(backslashes, L'\\');
      if (backslashes == 0) argument += line[at++];
      continue;
    }
    argument.append(backslashes / 2, L'\\');
    if (backslashes % 2 == 1) {
      argument += L'"';
    } else if (quoted && at + 1 < line.size() && line[at + 1] == L'"') {
      argument += L'"';
      ++at;
    } else {
      quoted = !quoted;
    }
    ++at;
  }
  return at;
}

}  // namespace

std::vector<std::wstring> ArgumentsOfCommandLine(
    std::wstring_view command_line) {
  std::vector<std::wstring> arguments;
  std::size_t at = EndOfProgramName(command_line);
  for (;;) {
    while (at < command_line.size() && IsBlank(command_line[at])) ++at;
    if (at == command_line.size()) return arguments;
    std::wstring argument;
    at = ReadArgument(command_line, at, argument);
    arguments.push_back(std::move(argument));
  }
}
