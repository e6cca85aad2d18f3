/*
 * Tests writing, reading and deleting files against the real file system, including the failures
 * that are hard to provoke. The calls under test share one open file, so each sequence runs as
 * open, write lines, close. A failure ends the process with a report, and such calls therefore run
 * in a child, where limits, user and mounts can be changed without touching the test process. The
 * parent then compares the report with the expected failure and looks at what is left on disk. A
 * child that cannot prepare its surroundings exits with kChildCannotSetUp, which the tests that
 * change user or mount turn into a skip.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

// Serves as both the user and the group number.
constexpr uid_t kNobody = 65534;

// Reads in binary mode so that CR LF can be compared exactly. A file that cannot be opened gives
// an empty string, the same as an empty file.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Leaves the root user for the child's remaining life, so that file
// permissions apply as they do to everybody else.
void BecomeNobody() {
  // Without root there is nothing to give up, and the permissions apply already.
  if (::geteuid() != 0) return;
  // The group has to change first: once the user is no longer root, the process may not change its
  // group any more.
  if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) {
    ::_exit(kChildCannotSetUp);
  }
}

// Mounts a file system of its own at |directory| for the child only.
void MountPrivately(const fs::path& directory, unsigned long flags,
                    const char* options) {
  // The order matters. The child first gets a mount namespace of its own, then cuts it off from
  // the parent's so that mounts do not spread back, and only then covers the directory with a
  // tmpfs. It all needs privileges that an ordinary run may lack.
  if (::unshare(CLONE_NEWNS) != 0 ||
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      ::mount("tmpfs", directory.c_str(), "tmpfs", flags, options) != 0) {
    ::_exit(kChildCannotSetUp);
  }
}

// Lowers only the soft limit. The hard limit stays as it was, which is what lets RaiseHandleLimit
// go up again later.
void LowerLimit(int resource, rlim_t value) {
  rlimit limit{};
  if (::getrlimit(resource, &limit) != 0) ::_exit(kChildCannotSetUp);
  limit.rlim_cur = value;
  if (::setrlimit(resource, &limit) != 0) ::_exit(kChildCannotSetUp);
}

// Gives back the handles taken away, as far as the system allows.
void RaiseHandleLimit() {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // A process without privileges may raise its soft limit no further than the hard one.
    limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 1024);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

class FilesTest : public ::testing::Test {
 protected:
  // The DOS path of |name| in the test directory; '/' separates there too.
  std::string PathOf(const std::string& name) const {
    return (dir_ / name).string();
  }

  // Declared before dir_, which is initialized from it.
  const TemporaryDirectory temporary_{"files_posix_test"};
  const fs::path dir_ = temporary_.Path();
};

// The long line shows that length neither cuts nor wraps the text, and the percent sign that the
// text is not used as a format. The permissions are compared as a whole, so one extra bit for
// group or others fails.
TEST_F(FilesTest, WritesTheLineWithCrLfForItsOwnerOnly) {
  const std::string batch = PathOf("~zeig_pr.bat");
  const std::string long_line(1500, 'x');
  OpenForWriting(batch);
  WriteTextLine("@echo a%b");
  WriteTextLine(long_line);
  CloseFile();
  EXPECT_EQ(Contents(batch), "@echo a%b\r\n" + long_line + "\r\n");
  EXPECT_EQ(fs::status(batch).permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, LeftoverLongerFileIsReplacedCompletely) {
  const std::string batch = PathOf("~zeig_pr.bat");
  // The old content is longer than the new line, so any part of it that was not cut off would show
  // up behind "@neu".
  WriteFile(batch, std::string(2000, 'o'));
  OpenForWriting(batch);
  WriteTextLine("@neu");
  CloseFile();
  EXPECT_EQ(Contents(batch), "@neu\r\n");
}

TEST_F(FilesTest, LongNamesAllowDotsAndPunctuation) {
  const std::string batch = PathOf("Mehr.Punkte.+,;=[].Bat");
  OpenForWriting(batch);
  CloseFile();
  EXPECT_TRUE(fs::is_regular_file(batch));
  DeleteFile(batch);
  EXPECT_FALSE(fs::exists(batch));
}

TEST_F(FilesTest, LongestPathIs129Characters) {
  // The limit covers the whole path, directory included. With a test directory of "/tmp/abc",
  // PathOf("") is "/tmp/abc/" with 9 characters, which leaves 120 for the name. The directory
  // itself has to be shorter than 129, or this unsigned subtraction wraps around.
  const std::size_t room = 129 - PathOf("").size();
  const std::string longest = PathOf(std::string(room, 'n'));
  OpenForWriting(longest);
  CloseFile();
  EXPECT_TRUE(fs::exists(longest));
  // One character more is refused by the program's own rule; the host would still take a name of
  // this length.
  EXPECT_TRUE(
      EndedWithReport(RunInChild([&] { OpenForWriting(longest + "n"); }),
                      Failure::kBadFileName));
}

// Linux itself would accept these names, so the refusal must come from the program's check, and it
// must come before a file is created.
TEST_F(FilesTest, InvalidNamesAreFailure64) {
  const char* const kNames[] = {"a\x01z", "a\"z", "a*z", "a?z", "a<z",
                                "a>z",    "a|z",  "a:z", "a\tz"};
  for (const char* name : kNames) {
    const std::string path = PathOf(name);
    EXPECT_TRUE(EndedWithReport(RunInChild([&] { OpenForWriting(path); }),
                                Failure::kBadFileName))
        << Visible(name);
    EXPECT_FALSE(fs::exists(path)) << Visible(name);
  }
  EXPECT_TRUE(EndedWithReport(RunInChild([] { OpenForWriting("::x"); }),
                              Failure::kBadFileName));
}

TEST_F(FilesTest, ErrnoBecomesTheFailureNumber) {
  // Sets up the obstacles for the table: a directory, a regular file that is also used as if it
  // were a directory, and a named pipe.
  fs::create_directory(dir_ / "verzeichnis");
  WriteFile(dir_ / "datei", "");
  ASSERT_EQ(::mkfifo(PathOf("rohr").c_str(), 0600), 0);
  // Opening and deleting differ on a missing directory: opening reports the path, deleting only
  // the file. The pipe and /dev/full must be refused on opening already, since no row goes on to
  // write.
  const struct {
    const char* name;
    std::function<void()> call;
    Failure failure;
  } kCases[] = {
      {"directory missing on the way",
       [&] { OpenForWriting(PathOf("fehlt/~zeig_pr.bat")); },
       Failure::kPathNotFound},
      {"a file on the way", [&] { OpenForWriting(PathOf("datei/x.bat")); },
       Failure::kPathNotFound},
      {"directory in the file's place",
       [&] { OpenForWriting(PathOf("verzeichnis")); },
       Failure::kPathFileAccessError},
      {"pipe in the file's place", [&] { OpenForWriting(PathOf("rohr")); },
       Failure::kPathFileAccessError},
      {"device in the file's place", [] { OpenForWriting("/dev/full"); },
       Failure::kPathFileAccessError},
      {"reading: file missing", [&] { OpenForReading(PathOf("fehlt.txt")); },
       Failure::kFileNotFound},
      {"reading: directory missing on the way",
       [&] { OpenForReading(PathOf("fehlt/inhalt.txt")); },
       Failure::kPathNotFound},
      {"deleting a missing file", [&] { DeleteFile(PathOf("fehlt.bat")); },
       Failure::kFileNotFound},
      {"deleting in a missing directory",
       [&] { DeleteFile(PathOf("fehlt/x.bat")); }, Failure::kFileNotFound},
      {"deleting a directory", [&] { DeleteFile(PathOf("verzeichnis")); },
       Failure::kPathFileAccessError},
  };
  for (const auto& test_case : kCases) {
    EXPECT_TRUE(EndedWithReport(RunInChild(test_case.call), test_case.failure))
        << test_case.name;
  }
  EXPECT_FALSE(fs::exists(dir_ / "verzeichnis" / "x.bat"));
}

// Covers a link to an existing file and one that leads nowhere. Following the first would
// overwrite a foreign file, and following the second would create a file at a place of the link's
// choosing; the last two checks rule out both.
TEST_F(FilesTest, SymbolicLinkInTheBatchFilesPlaceIsRefused) {
  const fs::path target = dir_ / "ziel";
  WriteFile(target, "fremd");
  fs::create_symlink(target, dir_ / "~zeig_pr.bat");
  fs::create_symlink(dir_ / "nirgends", dir_ / "~lose.bat");
  EXPECT_TRUE(EndedWithReport(
      RunInChild([&] { OpenForWriting(PathOf("~zeig_pr.bat")); }),
      Failure::kPathFileAccessError));
  EXPECT_TRUE(
      EndedWithReport(RunInChild([&] { OpenForWriting(PathOf("~lose.bat")); }),
                      Failure::kPathFileAccessError));
  EXPECT_EQ(Contents(target), "fremd");
  EXPECT_FALSE(fs::exists(dir_ / "nirgends"));
}

// A hard link cannot be told from the file by its type, as both names belong to the same inode.
// Emptying the file under the batch name would also empty "eigene", so its content is checked
// afterwards.
TEST_F(FilesTest, SecondNameOfAnOwnFileIsRefused) {
  const fs::path own = dir_ / "eigene";
  WriteFile(own, "bleibt");
  fs::create_hard_link(own, dir_ / "~zeig_pr.bat");
  EXPECT_TRUE(EndedWithReport(
      RunInChild([&] { OpenForWriting(PathOf("~zeig_pr.bat")); }),
      Failure::kPathFileAccessError));
  EXPECT_EQ(Contents(own), "bleibt");
}

TEST_F(FilesTest, FileOfAnotherUserIsRefused) {
  // Only root can hand the file to another user; the test process itself remains the stranger who
  // tries to write to it.
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  const fs::path batch = dir_ / "~zeig_pr.bat";
  WriteFile(batch, "fremd");
  ASSERT_EQ(::chown(batch.c_str(), kNobody, kNobody), 0);
  EXPECT_TRUE(
      EndedWithReport(RunInChild([&] { OpenForWriting(batch.string()); }),
                      Failure::kPathFileAccessError));
  EXPECT_EQ(Contents(batch), "fremd");
}

TEST_F(FilesTest, PermissionsRefuseWithFailure75) {
  // The directory and a read-only batch file belong to whoever runs the
  // child; the list file and a root-owned directory do not.
  const fs::path own_dir = dir_ / "eigen";
  const fs::path foreign_dir = dir_ / "fremd";
  fs::create_directory(own_dir);
  fs::create_directory(foreign_dir);
  WriteFile(own_dir / "~zeig_pr.bat", "alt");
  WriteFile(own_dir / "inhalt.txt", "A\r\n");
  WriteFile(foreign_dir / "~zeig_pr.bat", "alt");
  // The batch file may be read but not written, and the list file may not even be read. Neither
  // would stop root, hence the change of user in the child.
  fs::permissions(own_dir / "~zeig_pr.bat", fs::perms::owner_read);
  fs::permissions(own_dir / "inhalt.txt", fs::perms::none);
  if (::geteuid() == 0) {
    // The test directory belongs to root here. The execute bit for others lets the child pass
    // through it to the files below, without being able to list it or write to it.
    fs::permissions(dir_, fs::perms::owner_all | fs::perms::others_exec);
    // The appended empty name gives the directory itself. foreign_dir is left out on purpose and
    // stays with root.
    for (const fs::path& path :
         {own_dir / "", own_dir / "~zeig_pr.bat", own_dir / "inhalt.txt"}) {
      ASSERT_EQ(::chown(path.c_str(), kNobody, kNobody), 0);
    }
  }
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  std::vector<Case> cases = {
      {"read-only batch file",
       [&] { OpenForWriting((own_dir / "~zeig_pr.bat").string()); }},
      {"unreadable list file",
       [&] { OpenForReading((own_dir / "inhalt.txt").string()); }},
  };
  // Without root every directory here is the runner's own.
  if (::geteuid() == 0) {
    // Deleting needs write permission on the directory, not on the file, so the owner of
    // foreign_dir decides this case.
    cases.push_back({"deleting in a directory of another user", [&] {
                       DeleteFile((foreign_dir / "~zeig_pr.bat").string());
                     }});
  }
  for (const Case& test_case : cases) {
    const ChildResult result = RunInChild([&] {
      // Done inside the child because the change cannot be undone; the parent keeps its rights for
      // the next case.
      BecomeNobody();
      test_case.call();
    });
    if (result.exited && result.status == kChildCannotSetUp) {
      // Leaves the whole test, including the remaining cases and the check after the loop.
      GTEST_SKIP() << "cannot leave the root user";
    }
    EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError))
        << test_case.name;
  }
  EXPECT_EQ(Contents(foreign_dir / "~zeig_pr.bat"), "alt");
}

TEST_F(FilesTest, ReadOnlyFileSystemIsFailure70) {
  const ChildResult result = RunInChild([&] {
    // The empty read-only file system hides the test directory for this child only, so PathOf
    // still gives the right path there.
    MountPrivately(dir_, MS_RDONLY, "size=64k");
    OpenForWriting(PathOf("~zeig_pr.bat"));
  });
  if (result.exited && result.status == kChildCannotSetUp) {
    GTEST_SKIP() << "no private mount here";
  }
  EXPECT_TRUE(EndedWithReport(result, Failure::kPermissionDenied));
}

TEST_F(FilesTest, FullFileSystemIsFailure61AndTheFileStays) {
  const ChildResult result = RunInChild([&] {
    MountPrivately(dir_, 0, "size=16k");
    OpenForWriting(PathOf("~zeig_pr.bat"));
    // 64 KiB cannot fit into the 16 KiB of the mount, wherever the failure is noticed: the write
    // or the close may report it, and both are inside the child.
    WriteTextLine(std::string(64 * 1024, 'v'));
    CloseFile();
  });
  if (result.exited && result.status == kChildCannotSetUp) {
    GTEST_SKIP() << "no private mount here";
  }
  EXPECT_TRUE(EndedWithReport(result, Failure::kDiskFull));
}

// No inode left, though blocks are: the directory has no room for another
// entry.
TEST_F(FilesTest, NoFreeInodeIsFailure67) {
  const ChildResult result = RunInChild([&] {
    MountPrivately(dir_, 0, "size=1m,nr_inodes=8");
    // Uses up the inodes with empty files, which take no data blocks, until one cannot be created.
    // The exact number does not matter, as the file system needs some inodes itself.
    for (int i = 0;; ++i) {
      // 'f', not "f": GCC 12 warns falsely of overlapping copies in a
      // short literal + std::string at -O3 (GCC bug 105329).
      const std::string name = (dir_ / ('f' + std::to_string(i))).string();
      const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT, 0600);
      if (fd < 0) break;
      ::close(fd);
      // Stops the child if the inode limit has no effect; otherwise the loop would go on creating
      // files.
      if (i > 100) ::_exit(kChildCannotSetUp);
    }
    OpenForWriting(PathOf("~zeig_pr.bat"));
  });
  if (result.exited && result.status == kChildCannotSetUp) {
    GTEST_SKIP() << "no private mount here";
  }
  EXPECT_TRUE(EndedWithReport(result, Failure::kTooManyFiles));
}

// A file size limit makes the platform write fewer bytes than asked, as a
// full disk does, without needing a file system of its own.
TEST_F(FilesTest, ShortWriteIsFailure61) {
  const std::string batch = PathOf("~zeig_pr.bat");
  for (const std::size_t length : {100u, 1000u}) {
    // Going past the file size limit raises SIGXFSZ, which would kill the child by default. With
    // the signal ignored, the write stops at 50 bytes and further ones fail with EFBIG, so the
    // program can report the failure itself.
    const ChildResult result = RunInChild([&] {
      ::signal(SIGXFSZ, SIG_IGN);
      LowerLimit(RLIMIT_FSIZE, 50);
      OpenForWriting(batch);
      WriteTextLine(std::string(length, 'k'));
      CloseFile();
    });
    EXPECT_TRUE(EndedWithReport(result, Failure::kDiskFull)) << length;
    // The bytes that did fit stay in the file. The second round also has to replace the 50 bytes
    // of the first.
    EXPECT_EQ(Contents(batch), std::string(50, 'k')) << length;
  }
}

TEST_F(FilesTest, NoFreeHandle) {
  WriteFile(dir_ / "inhalt.txt", "A\r\n");
  // The same shortage gives different failures: writing names the handles, while reading says the
  // file is not found although it exists.
  const struct {
    const char* name;
    std::function<void()> call;
    Failure failure;
  } kCases[] = {
      {"writing", [&] { OpenForWriting(PathOf("~zeig_pr.bat")); },
       Failure::kTooManyFiles},
      {"reading", [&] { OpenForReading(PathOf("inhalt.txt")); },
       Failure::kFileNotFound},
  };
  for (const auto& test_case : kCases) {
    const ChildResult result = RunInChild([&] {
      // dup returns the lowest free descriptor, and the limit is one above the highest number
      // allowed. If 0 to 2 are in use, dup gives 3, and a limit of 3 leaves no number for the next
      // open. Descriptors that are already open keep working, so the report can still be written.
      const int lowest_free = ::dup(0);
      ::close(lowest_free);
      LowerLimit(RLIMIT_NOFILE, static_cast<rlim_t>(lowest_free));
      // The end of the process may need a handle of its own (sanitizers do).
      std::atexit(RaiseHandleLimit);
      test_case.call();
    });
    EXPECT_TRUE(EndedWithReport(result, test_case.failure)) << test_case.name;
  }
}

}  // namespace
