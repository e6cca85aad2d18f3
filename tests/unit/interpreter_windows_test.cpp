// Which COMSPEC values name the interpreter: the rule needs no Windows
// header, so it is tested in both builds.
#include "platform/windows/interpreter_windows.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(InterpreterOfComspec, OnlyAFullPathWithoutItsQuotes) {
  const struct {
    const wchar_t* comspec;
    std::optional<std::wstring> interpreter;
  } kCases[] = {
      {L"C:\\Windows\\system32\\cmd.exe", L"C:\\Windows\\system32\\cmd.exe"},
      {L"c:/Windows/system32/cmd.exe", L"c:/Windows/system32/cmd.exe"},
      // Quoted, as an installer or a user writes it for a blank.
      {L"\"C:\\Windows\\system32\\cmd.exe\"",
       L"C:\\Windows\\system32\\cmd.exe"},
      {L"\"C:\\Program Files\\TCC\\tcc.exe\"",
       L"C:\\Program Files\\TCC\\tcc.exe"},
      {L"C:\\\"Program Files\"\\TCC\\tcc.exe",
       L"C:\\Program Files\\TCC\\tcc.exe"},
      {L"\\\\server\\tools\\cmd.exe", L"\\\\server\\tools\\cmd.exe"},
      {L"\\\\?\\C:\\Windows\\system32\\cmd.exe",
       L"\\\\?\\C:\\Windows\\system32\\cmd.exe"},
      // Found in the talk's folder before anywhere else.
      {L"cmd.exe", std::nullopt},
      {L".\\cmd.exe", std::nullopt},
      {L"\"cmd.exe\"", std::nullopt},
      {L"tools\\cmd.exe", std::nullopt},
      {L"..\\cmd.exe", std::nullopt},
      // The current drive's root, or a drive's current folder: the talk's.
      {L"\\Windows\\system32\\cmd.exe", std::nullopt},
      {L"C:cmd.exe", std::nullopt},
      {L"\\\\", std::nullopt},
      {L"\\\\\\x", std::nullopt},
      {L"", std::nullopt},
      {L"\"\"", std::nullopt},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(InterpreterOfComspec(c.comspec), c.interpreter)
        << std::wstring(c.comspec).size();
  }
}

}  // namespace
