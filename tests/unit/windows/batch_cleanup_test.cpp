// The console handler that deletes the batch file when the console window
// closes while an entry runs. Wine sends no close event to a console's
// processes, so the handler is called here as the system would call it.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows/batch_cleanup_windows.h"
#include "tests/unit/windows/test_directory.h"

namespace {

class BatchCleanupTest : public testing::Test {
 protected:
  void SetUp() override {
    directory_ = MakeTestDirectory("folienreihe-cleanup-test");
    batch_ = directory_ / "~zeig_pr.bat";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(directory_, ignored);
  }
  void WriteBatchFile() const {
    std::ofstream(batch_, std::ios::binary) << "@echo eins\r\n";
  }

  std::filesystem::path directory_;
  std::filesystem::path batch_;
};

TEST_F(BatchCleanupTest, ClosingOrEndingTheSessionDeletesTheBatchFile) {
  for (const DWORD event :
       {CTRL_CLOSE_EVENT, CTRL_LOGOFF_EVENT, CTRL_SHUTDOWN_EVENT}) {
    WriteBatchFile();
    const BatchFileCleanup cleanup(batch_.wstring(), nullptr);
    // The handlers installed before it still follow.
    EXPECT_FALSE(DeleteBatchFileOnClose(event)) << event;
    EXPECT_FALSE(std::filesystem::exists(batch_)) << event;
  }
}

TEST_F(BatchCleanupTest, InterruptionKeysLeaveItToTheCommand) {
  WriteBatchFile();
  const BatchFileCleanup cleanup(batch_.wstring(), nullptr);
  for (const DWORD event : {CTRL_C_EVENT, CTRL_BREAK_EVENT}) {
    EXPECT_FALSE(DeleteBatchFileOnClose(event)) << event;
    EXPECT_TRUE(std::filesystem::exists(batch_)) << event;
  }
}

TEST_F(BatchCleanupTest, NothingOnceTheCommandHasReturned) {
  WriteBatchFile();
  { const BatchFileCleanup cleanup(batch_.wstring(), nullptr); }
  EXPECT_FALSE(DeleteBatchFileOnClose(CTRL_CLOSE_EVENT));
  EXPECT_TRUE(std::filesystem::exists(batch_));
}

// cmd may hold the batch file open just when the window closes: the handler
// waits for cmd to end, then deletes it.
TEST_F(BatchCleanupTest, WaitsForTheInterpreterThatHoldsTheFile) {
  WriteBatchFile();
  struct Holder {
    HANDLE file;
    HANDLE ended;
  } holder{CreateFileW(batch_.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ,
                       nullptr, OPEN_EXISTING, 0, nullptr),
           CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  ASSERT_NE(holder.file, INVALID_HANDLE_VALUE);
  const HANDLE thread = CreateThread(
      nullptr, 0,
      [](void* data) -> DWORD {
        auto* held = static_cast<Holder*>(data);
        Sleep(200);
        CloseHandle(held->file);
        SetEvent(held->ended);
        return 0;
      },
      &holder, 0, nullptr);
  ASSERT_NE(thread, nullptr);
  {
    const BatchFileCleanup cleanup(batch_.wstring(), holder.ended);
    EXPECT_FALSE(DeleteBatchFileOnClose(CTRL_CLOSE_EVENT));
  }
  EXPECT_FALSE(std::filesystem::exists(batch_));
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  CloseHandle(holder.ended);
}

}  // namespace
