// The look at the command's output files before cmd runs: what cmd's
// redirection could not write, or should not, is refused.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/output_file_windows.h"
#include "tests/unit/windows/test_directory.h"

namespace {

// SetUp only chooses the name ~OUT.TXT and leaves it free; each test puts there what the check is
// to meet.
class OutputFileTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTestDirectory("folienreihe-output-test");
    path_ = directory_ / "~OUT.TXT";
  }
  void TearDown() override {
    // Windows can refuse to delete a read-only file, so the mark goes before remove_all. Where no
    // file exists the call just fails, and its result is ignored.
    SetFileAttributesW(path_.wstring().c_str(), FILE_ATTRIBUTE_NORMAL);
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  Text Name() const { return path_.string(); }

  std::filesystem::path directory_;
  std::filesystem::path path_;
};

TEST_F(OutputFileTest, MissingFileIsMadeAndAnOldOneKept) {
  EXPECT_TRUE(OutputFileIsWritable(Name()));
  EXPECT_TRUE(std::filesystem::exists(path_));
  std::ofstream(path_, std::ios::binary) << "alt";
  EXPECT_TRUE(OutputFileIsWritable(Name()));
  // Still the three bytes of "alt": the check neither empties the old file nor adds to it.
  EXPECT_EQ(std::filesystem::file_size(path_), 3u);
}

TEST_F(OutputFileTest, ReadOnlyFileIsRefused) {
  std::ofstream(path_, std::ios::binary) << "alt";
  ASSERT_TRUE(
      SetFileAttributesW(path_.wstring().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(OutputFileIsWritable(Name()));
}

TEST_F(OutputFileTest, FolderIsRefused) {
  std::filesystem::create_directories(path_);
  EXPECT_FALSE(OutputFileIsWritable(Name()));
}

TEST_F(OutputFileTest, FileAnotherProgramHoldsWithoutSharingIsRefused) {
  // FILE_SHARE_READ lets others read but not write while this handle is open.
  const HANDLE held =
      CreateFileW(path_.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(OutputFileIsWritable(Name()));
  CloseHandle(held);
  // The same name passes once the handle is closed, so the refusal came from the open handle.
  EXPECT_TRUE(OutputFileIsWritable(Name()));
}

TEST_F(OutputFileTest, SecondNameOfAnotherFileIsRefused) {
  const std::filesystem::path other = directory_ / "opfer.txt";
  std::ofstream(other, std::ios::binary) << "bleibt";
  // Both names now lead to the same data, so output written to ~OUT.TXT would change opfer.txt.
  ASSERT_TRUE(CreateHardLinkW(path_.wstring().c_str(), other.wstring().c_str(),
                              nullptr));
  EXPECT_FALSE(OutputFileIsWritable(Name()));
}

}  // namespace
