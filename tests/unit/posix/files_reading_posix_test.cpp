// Opening for reading takes regular files only: a FIFO, a device or a socket
// in the list file's place is refused at once instead of blocking the open
// or feeding bytes without end.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

class ReadingTest : public ::testing::Test {
 protected:
  std::string PathOf(const std::string& name) const {
    return (dir_ / name).string();
  }

  const TemporaryDirectory temporary_{"files_reading_posix_test"};
  const fs::path dir_ = temporary_.Path();
};

// A socket file bound at |path|; it stays when the socket is closed.
bool MakeSocketFile(const std::string& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  if (fd < 0) return false;
  const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                            sizeof address) == 0;
  ::close(fd);
  return bound;
}

TEST_F(ReadingTest, OnlyARegularFileIsRead) {
  ASSERT_EQ(::mkfifo(PathOf("rohr").c_str(), 0600), 0);
  ASSERT_TRUE(MakeSocketFile(PathOf("dose")));
  fs::create_directory(dir_ / "verzeichnis");
  fs::create_symlink("/dev/zero", dir_ / "null_ohne_ende");
  fs::create_symlink("/dev/null", dir_ / "leer");
  fs::create_symlink(dir_ / "verzeichnis", dir_ / "zum_verzeichnis");
  fs::create_symlink(dir_ / "rohr", dir_ / "zum_rohr");
  const char* const kNames[] = {
      "rohr",           "dose", "verzeichnis",
      "null_ohne_ende", "leer", "zum_verzeichnis",
      "zum_rohr",
  };
  for (const char* name : kNames) {
    const std::string path = PathOf(name);
    // The child reads the whole list, as the program does: a FIFO would
    // block in open(), /dev/zero would never end.
    const ChildResult result = RunInChild([&] {
      ::alarm(10);
      OpenForReading(path);
      while (!AtEndOfFile()) ReadTextLine();
      CloseFile();
    });
    EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError)) << name;
  }
}

// A FIFO with a writer would open at once; it is refused all the same, and
// the writer is not read from.
TEST_F(ReadingTest, FifoWithAWriterIsRefusedUnread) {
  const std::string path = PathOf("rohr");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  const int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::write(writer, "A\r\n", 3), 3);
  const ChildResult result = RunInChild([&] {
    ::alarm(10);
    OpenForReading(path);
    while (!AtEndOfFile()) ReadTextLine();
  });
  EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError));
  char left[8];
  EXPECT_EQ(::read(reader, left, sizeof left), 3) << "the child read the FIFO";
  ::close(writer);
  ::close(reader);
}

TEST_F(ReadingTest, LinkToARegularFileIsRead) {
  std::ofstream(dir_ / "liste.txt", std::ios::binary) << "eins\r\nzwei\r\n";
  fs::create_symlink(dir_ / "liste.txt", dir_ / "inhalt.txt");
  OpenForReading(PathOf("inhalt.txt"));
  ASSERT_FALSE(AtEndOfFile());
  EXPECT_EQ(ReadTextLine(), "eins");
  EXPECT_EQ(ReadTextLine(), "zwei");
  EXPECT_TRUE(AtEndOfFile());
  CloseFile();
}

}  // namespace
