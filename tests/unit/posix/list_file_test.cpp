/*
 * Checks how ReadPresentationList turns the bytes of inhalt.txt in the current directory into list
 * entries, and with which failure it ends the process when it cannot. The fixture moves each test
 * into its own directory, where WriteFile puts the input and Entries reads it back through a new
 * ProgramState. Inputs that can be read are compared in this process; those expected to fail run
 * in a forked child, because the failure report ends the process that makes it.
 */
#include "control/list_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "control/program_state.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

using std::string_literals::operator""s;

// A fresh directory as the current one, given back and removed afterwards.
class ListFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(directory_.Path());
  }
  // Leaves the directory before the fixture's destructor runs, so it is no longer the current one
  // when directory_ goes.
  void TearDown() override { std::filesystem::current_path(previous_); }

  static void WriteFile(const std::string& name, const std::string& bytes) {
    // The stream is a temporary: it truncates an earlier file of that name and is closed at the
    // end of the statement, so a read that follows sees exactly these bytes.
    std::ofstream(name, std::ios::binary) << bytes;
  }

  static std::vector<Text> Entries() {
    ProgramState state;
    ReadPresentationList(state);
    std::vector<Text> entries(
        state.PresentationList.begin(),
        state.PresentationList.begin() + state.EntryCount);
    // Slots behind the last entry must be empty, so text left beyond EntryCount fails the test
    // even when the entries themselves are right.
    for (std::size_t slot = entries.size(); slot < kListSlots; ++slot) {
      EXPECT_EQ(state.PresentationList[slot], "") << "slot " << slot + 1;
    }
    return entries;
  }

 private:
  std::filesystem::path previous_;
  const TemporaryDirectory directory_{"list_file_test"};
};

std::string Lines(int count) {
  std::string bytes;
  for (int line = 1; line <= count; ++line) {
    // Lines(2) gives "1\r\n2\r\n", and Numbers(2) the entries "1" and "2".
    bytes += std::to_string(line) + "\r\n";
  }
  return bytes;
}

std::vector<Text> Numbers(int count) {
  std::vector<Text> entries;
  for (int line = 1; line <= count; ++line) {
    entries.push_back(std::to_string(line));
  }
  return entries;
}

TEST_F(ListFileTest, ByteRules) {
  const std::string kLong(kMaxTextLength, 'x');
  // The CR is the last byte of the first 4 KiB, its LF the first of the next.
  const std::string kAcrossBuffer(4095, 'y');
  // clang-format off
  const struct {
    const char* name;
    // Inputs with zero bytes carry the s suffix, since a plain literal would end at the first
    // zero. Literals are split after \x1A or \xBF where a letter such as A follows, which would
    // otherwise be read as another hex digit.
    std::string bytes;
    std::vector<Text> entries;
  } kCases[] = {
      {"CR LF lines", "A\r\nB\r\n", {"A", "B"}},
      {"Ctrl-Z behind the last line end", "A\r\nB\r\n\x1A", {"A", "B"}},
      {"empty line", "A\r\n\r\n", {"A", ""}},
      {"LF only", "A\nB\nC\n", {"A\nB\nC\n"}},
      {"LF then CR inside a line", "A\n\rB\r\nC\r\n", {"A\n\rB", "C"}},
      {"LF behind a line end begins the next line", "\r\n\nB", {"", "\nB"}},
      {"CR alone ends a line", "A\rB\r", {"A", "B"}},
      {"zero byte dropped", "A\0B\r\n"s, {"AB"}},
      {"Ctrl-Z at the start", "\x1A" "A\r\n", {}},
      {"Ctrl-Z inside a line", "AB\x1A" "CD\r\nE\r\n", {"AB"}},
      {"empty file", "", {}},
      {"last line without line end", "A\r\nB", {"A", "B"}},
      {"25 lines give the first 20", Lines(25), Numbers(20)},
      {"longest line", kLong + "\r\n" + "B", {kLong, "B"}},
      {"line end across buffers", kAcrossBuffer + "\r\n" + "B",
       {kAcrossBuffer, "B"}},
      {"byte order mark before the first line", "\xEF\xBB\xBF" "A\r\nB\r\n",
       {"A", "B"}},
      {"byte order mark alone", "\xEF\xBB\xBF", {}},
      {"byte order mark then Ctrl-Z", "\xEF\xBB\xBF\x1A" "A\r\n", {}},
      {"byte order mark then an empty line", "\xEF\xBB\xBF\r\nB", {"", "B"}},
      {"second byte order mark is text", "\xEF\xBB\xBF\xEF\xBB\xBF" "A",
       {"\xEF\xBB\xBF" "A"}},
      {"byte order mark on a later line is text", "A\r\n\xEF\xBB\xBF" "B",
       {"A", "\xEF\xBB\xBF" "B"}},
      {"half a byte order mark is text", "\xEF\xBB" "A", {"\xEF\xBB" "A"}},
      {"zero byte before a byte order mark", "\0\xEF\xBB\xBF" "A"s,
       {"\xEF\xBB\xBF" "A"}},
      // What older Windows editors save as "Unicode", copied over.
      {"UTF-16 with its byte order mark", "\xFF\xFE" "A\0\xE4\0\r\0\n\0B\0"s,
       {"A\xC3\xA4", "B"}},
  };
  // clang-format on
  for (const auto& test_case : kCases) {
    WriteFile("inhalt.txt", test_case.bytes);
    // A mismatch does not stop the loop; the name tells which case failed.
    EXPECT_EQ(Entries(), test_case.entries) << test_case.name;
  }
}

TEST_F(ListFileTest, NameInAnotherLetterCase) {
  WriteFile("INHALT.TXT", "A\r\n");
  EXPECT_EQ(Entries(), std::vector<Text>{"A"});
  // INHALT.TXT still exists here, so the expected "B" shows that the exact spelling wins over
  // another one.
  WriteFile("inhalt.txt", "B\r\n");
  EXPECT_EQ(Entries(), std::vector<Text>{"B"});
}

TEST_F(ListFileTest, TwoSpellingsButNotTheExactOneIsNotFound) {
  WriteFile("INHALT.TXT", "A\r\n");
  WriteFile("Inhalt.txt", "B\r\n");
  // If Entries returned, the child would exit with kChildReturned and print no report, and the
  // check would fail.
  EXPECT_TRUE(
      EndedWithReport(RunInChild([] { Entries(); }), Failure::kFileNotFound));
}

TEST_F(ListFileTest, MissingFile) {
  EXPECT_TRUE(
      EndedWithReport(RunInChild([] { Entries(); }), Failure::kFileNotFound));
}

TEST_F(ListFileTest, DirectoryInPlaceOfTheFile) {
  std::filesystem::create_directory("inhalt.txt");
  EXPECT_TRUE(EndedWithReport(RunInChild([] { Entries(); }),
                              Failure::kPathFileAccessError));
}

TEST_F(ListFileTest, LineOverTheLimit) {
  // One character more than the "longest line" case in ByteRules, which is still accepted: the
  // limit itself is allowed.
  WriteFile("inhalt.txt", std::string(kMaxTextLength + 1, 'x') + "\r\n");
  EXPECT_TRUE(EndedWithReport(RunInChild([] { Entries(); }),
                              Failure::kIllegalFunctionCall));
}

}  // namespace
