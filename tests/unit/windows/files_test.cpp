// The file layer against Wine's file system: the batch file written over a
// longer old one, a list file read back, names with umlauts, deletion.
#include "platform/files.h"
#include "tests/unit/windows/test_directory.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

class FilesTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTestDirectory("folienreihe-files-test");
  }
  void TearDown() override {
    CloseAllFiles();
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }

  // The DOS path of |name| in the test directory, as code page 437 bytes.
  Text DosPath(const Text& name) const {
    return directory_.string() + "\\" + name;
  }

  std::string Contents(const std::filesystem::path& path) const {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
  }

  std::filesystem::path directory_;
};

TEST_F(FilesTest, BatchFileReplacesALongerOldOneWhole) {
  const std::filesystem::path path = directory_ / "~zeig_pr.bat";
  std::ofstream(path, std::ios::binary) << std::string(2000, 'x');
  OpenForWriting(DosPath("~zeig_pr.bat"));
  WriteTextLine("@echo eins");
  CloseFile();
  EXPECT_EQ(Contents(path), "@echo eins\r\n");
}

TEST_F(FilesTest, LinesLongerThanTheBufferReachTheFileWhole) {
  const std::string line(1500, 'a');
  OpenForWriting(DosPath("lang.bat"));
  WriteTextLine(line);
  WriteTextLine("b");
  CloseFile();
  EXPECT_EQ(Contents(directory_ / "lang.bat"), line + "\r\nb\r\n");
}

TEST_F(FilesTest, ListFileWithUmlautInItsNameIsRead) {
  // "Vorträge.txt": ä is 84h in code page 437.
  // clang-format off
  std::ofstream(directory_ / L"Vorträge.txt", std::ios::binary)
      << "eins\r\nzwei\r\n\x1a" "danach";
  // clang-format on
  OpenForReading(DosPath("Vortr\x84ge.txt"));
  ASSERT_FALSE(AtEndOfFile());
  EXPECT_EQ(ReadTextLine(), "eins");
  EXPECT_EQ(ReadTextLine(), "zwei");
  EXPECT_TRUE(AtEndOfFile());
  CloseFile();
}

TEST_F(FilesTest, DeleteRemovesTheFile) {
  OpenForWriting(DosPath("weg.bat"));
  CloseFile();
  ASSERT_TRUE(std::filesystem::exists(directory_ / "weg.bat"));
  DeleteFile(DosPath("weg.bat"));
  EXPECT_FALSE(std::filesystem::exists(directory_ / "weg.bat"));
}

}  // namespace
