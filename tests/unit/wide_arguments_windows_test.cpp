// The arguments of a wide command line, split as the C runtime splits its
// argv. No Windows header, so both builds test it.
#include "platform/windows/wide_arguments_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ArgumentsOfCommandLine, SplitAsTheRuntimeSplitsArgv) {
  using Words = std::vector<std::wstring>;
  const struct {
    const wchar_t* line;
    Words arguments;
  } kCases[] = {
      {L"folienreihe.exe", {}},
      {L"folienreihe.exe   ", {}},
      {L"folienreihe /?", {L"/?"}},
      {L"folienreihe.exe --check\t--help", {L"--check", L"--help"}},
      // The characters as typed, beyond any code page.
      {L"folienreihe \u00C4\u00E4\u00DF \u0141ukasz",
       {L"\u00C4\u00E4\u00DF", L"\u0141ukasz"}},
      // The program's name: quotes group it, a backslash is its own.
      {L"\"C:\\Program Files\\folienreihe.exe\" --check", {L"--check"}},
      {L"\"C:\\Vortr\u00E4ge\"\\folienreihe.exe x", {L"x"}},
      {L"C:\\x\\\"a b\" c", {L"c"}},
      // Quotes group and go; "" alone is an empty argument.
      {L"f \"a b\" c", {L"a b", L"c"}},
      {L"f a\"b c\"d e", {L"ab cd", L"e"}},
      {L"f \"\"", {L""}},
      {L"f \"a b", {L"a b"}},
      // Backslashes count only in front of a quote.
      {L"f a\\\\b", {L"a\\\\b"}},
      {L"f \"ab\\\"c\" \"\\\\\" d", {L"ab\"c", L"\\", L"d"}},
      {L"f a\\\\\\b d\"e f\"g h", {L"a\\\\\\b", L"de fg", L"h"}},
      {L"f a\\\\\\\"b c d", {L"a\\\"b", L"c", L"d"}},
      {L"f a\\\\\\\\\"b c\" d e", {L"a\\\\b c", L"d", L"e"}},
      {L"f C:\\Temp\\", {L"C:\\Temp\\"}},
      // Inside quotes "" is a quote that keeps them open.
      {L"f a\"b\"\" c d", {L"ab\" c d"}},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(ArgumentsOfCommandLine(c.line), c.arguments)
        << std::wstring(c.line).size();
  }
}

}  // namespace
