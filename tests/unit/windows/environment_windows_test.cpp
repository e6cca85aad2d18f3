// Environment values as the program reads them on Windows: wide characters
// as code page 437, the short form of a folder that code page 437 cannot
// spell, and for a folder without one a value that names nothing.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "core/wide_text.h"
#include "platform/environment.h"
#include "platform/temp_folder.h"
#include "tests/unit/windows/test_directory.h"

namespace {

constexpr wchar_t kWideName[] = L"FOLIENREIHE_TEST_VAR";
constexpr char kName[] = "FOLIENREIHE_TEST_VAR";

class EnvironmentTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTestDirectory("folienreihe-env-test");
  }
  void TearDown() override {
    SetEnvironmentVariableW(kWideName, nullptr);
    SetEnvironmentVariableW(L"TEMP", saved_temp_.c_str());
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // The Windows path of |name| in the test directory, made as a folder.
  std::wstring Folder(const std::wstring& name) const {
    std::filesystem::create_directories(directory_ / name);
    return (directory_ / name).wstring();
  }

  std::filesystem::path directory_;
  std::wstring saved_temp_ = _wgetenv(L"TEMP") ? _wgetenv(L"TEMP") : L"";
};

TEST_F(EnvironmentTest, UmlautsBecomeCodePage437) {
  SetEnvironmentVariableW(kWideName,
                          L"C:\\Users\\Jürgen\\AppData\\Local\\Temp");
  // Not the ANSI code page's FCh, which code page 437 shows as 'ⁿ'.
  EXPECT_EQ(GetEnvironmentValue(kName),
            "C:\\Users\\J\x81rgen\\AppData\\Local\\Temp");
  EXPECT_TRUE(EnvironmentValueIsSpelled(kName));
}

TEST_F(EnvironmentTest, UnsetAndEmptyGiveEmptyText) {
  SetEnvironmentVariableW(kWideName, nullptr);
  EXPECT_EQ(GetEnvironmentValue(kName), "");
  EXPECT_TRUE(EnvironmentValueIsSpelled(kName));
  SetEnvironmentVariableW(kWideName, L"");
  EXPECT_EQ(GetEnvironmentValue(kName), "");
}

TEST_F(EnvironmentTest, LongValueIsReadWhole) {
  const std::wstring value(5000, L'a');
  SetEnvironmentVariableW(kWideName, value.c_str());
  EXPECT_EQ(GetEnvironmentValue(kName), std::string(5000, 'a'));
}

TEST_F(EnvironmentTest, FolderOutsideTheCodePageGoesByItsShortForm) {
  const std::wstring folder = Folder(L"Łukasz");
  SetEnvironmentVariableW(kWideName, folder.c_str());
  const Text value = GetEnvironmentValue(kName);
  EXPECT_TRUE(EnvironmentValueIsSpelled(kName));
  EXPECT_EQ(value.find('?'), Text::npos) << value;
  // The short form names the same folder.
  const DWORD attributes = GetFileAttributesW(WideFromCp437(value).c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES) << value;
  std::filesystem::create_directories(directory_ / L"Łukasz" / "drin");
  EXPECT_NE(GetFileAttributesW((WideFromCp437(value) + L"\\drin").c_str()),
            INVALID_FILE_ATTRIBUTES);
}

TEST_F(EnvironmentTest, MissingFolderOutsideTheCodePageNamesNothing) {
  const std::wstring missing = (directory_ / L"Łukasz-fehlt").wstring();
  SetEnvironmentVariableW(kWideName, missing.c_str());
  EXPECT_FALSE(EnvironmentValueIsSpelled(kName));
  const Text value = GetEnvironmentValue(kName);
  EXPECT_NE(value.find("?ukasz-fehlt"), Text::npos) << value;
}

// What the check says of TEMP, for the folders that no other folder may
// stand in for.
TEST_F(EnvironmentTest, StateOfTempFolders) {
  const struct {
    std::wstring temp;
    TempState state;
  } kCases[] = {
      {Folder(L"Anna Maria"), TempState::kUsable},
      {Folder(L"A&B (x)^!y"), TempState::kUsable},
      {Folder(L"100%sicher"), TempState::kUsable},
      // Two percent signs, but the short form has none.
      {Folder(L"Ordner 100% und 50%"), TempState::kUsable},
      {Folder(L"%OS%"), TempState::kExpandedByCmd},
      {Folder(L"Łukasz"), TempState::kUsable},
      {(directory_ / L"Łukasz-fehlt").wstring(), TempState::kNotInCodePage},
      {(directory_ / L"fehlt").wstring(), TempState::kMissing},
  };
  for (const auto& c : kCases) {
    SetEnvironmentVariableW(L"TEMP", c.temp.c_str());
    EXPECT_EQ(StateOfTempFolder(), c.state)
        << WideFromCp437(TempValue()).size();
  }
}

}  // namespace
