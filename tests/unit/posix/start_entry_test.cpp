#include "control/start_entry.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/failure.h"
#include "platform/directory.h"
#include "platform/posix/terminal_description.h"
#include "platform/posix/terminal_modes_posix.h"
#include "platform/posix/terminal_signals_posix.h"
#include "platform/process.h"
#include "tests/unit/posix/run_in_child.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

TEST(DirectoryText, DriveLetterColonBackslashPath) {
  EXPECT_EQ(DirectoryText({2, "VORTRAG\\TEIL1"}), "C:\\VORTRAG\\TEIL1");
  EXPECT_EQ(DirectoryText({0, "x"}), "A:\\x");
  EXPECT_EQ(DirectoryText({25, ""}), "Z:\\");
}

struct ExpansionCase {
  const char* entry;
  int drive;
  const char* working_path;
  const char* command;
  const char* rest;
};

const ExpansionCase kExpansionCases[] = {
    {"viewer /s x.pps", 25, "talks", "", "viewer /s x.pps"},
    {"%PWD%", 25, "talks", "Z:\\talks", ""},
    {"%PWD%\\a.pps", 25, "talks", "Z:\\talks", "\\a.pps"},
    {"open %PWD%", 25, "talks", "open Z:\\talks", ""},
    {"%PWD%%PWD%", 25, "talks", "Z:\\talksZ:\\talks", ""},
    {"%PWD%PWD%", 25, "talks", "Z:\\talks", "PWD%"},
    {"%pwd% %PWd% %PWD", 25, "talks", "", "%pwd% %PWd% %PWD"},
    {"a%PWD%b%PWD%c", 25, "t", "aZ:\\tbZ:\\t", "c"},
    {"%PWD%\\x", 25, "", "Z:\\", "\\x"},
    {"evince %PWD%\\a.pdf", 25, "my talks", "evince Z:\\my talks", "\\a.pdf"},
    {"", 25, "talks", "", ""},
    {"viewer /s %PWD%\\eins.pps", 2, "VORTRAG\\TEIL1",
     "viewer /s C:\\VORTRAG\\TEIL1", "\\eins.pps"},
    // What the directory brings in is never searched.
    {"%PWD%x", 25, "a%PWD%b", "Z:\\a%PWD%b", "x"},
};

TEST(ExpandPlaceholders, Cases) {
  for (const ExpansionCase& c : kExpansionCases) {
    SCOPED_TRACE(c.entry);
    const Expansion expansion =
        ExpandPlaceholders(c.entry, {c.drive, c.working_path});
    EXPECT_EQ(expansion.command, c.command);
    EXPECT_EQ(expansion.rest, c.rest);
  }
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The child's exit status for what came of a start: kChildReturned when
// the command ran.
int StatusOf(StartOutcome::Kind kind) {
  return kind == StartOutcome::Kind::kRan ? kChildReturned
                                          : 110 + static_cast<int>(kind);
}

int StatusOf(CommandEnd end) {
  return end == CommandEnd::kRan ? kChildReturned : 120 + static_cast<int>(end);
}

// Starts entries for real, in a child, in a fresh directory that is both the
// working directory (%PWD%) and, unless a test says otherwise, TEMP.
class StartPresentationTest : public ::testing::Test {
 protected:
  void SetUp() override { temp_ = dir_.string(); }

  // %PWD% of the entries: the directory as the DOS side sees it.
  std::string Directory() const { return "Z:" + WorkingPath(true); }
  std::string WorkingPath(bool with_root = false) const {
    std::string path = dir_.string();
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    return with_root ? path : path.substr(1);
  }

  ChildResult Start(const std::string& entry) const {
    return RunInChild([&] {
      if (chdir(dir_.c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("TEMP", temp_.c_str(), 1);
      _exit(StatusOf(StartPresentation(entry, {25, WorkingPath()}).kind));
    });
  }

  // In the child: standard error into the file "stderr".
  bool RedirectStderr() const {
    const int fd =
        open((dir_ / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    return fd >= 0 && dup2(fd, STDERR_FILENO) >= 0 && close(fd) == 0;
  }

  bool Exists(const std::string& name) const {
    std::error_code ignored;
    return fs::exists(fs::symlink_status(dir_ / name, ignored));
  }

  const TemporaryDirectory temporary_{"start_entry_test"};
  const fs::path dir_ = temporary_.Path();
  std::string temp_;
};

TEST_F(StartPresentationTest, RunsTheBatchLineAndDeletesIt) {
  // A longer file from an earlier run leaves nothing behind the new line.
  WriteFile(dir_ / "~zeig_pr.bat", std::string(300, 'x'));
  // clang-format off
  const ChildResult result =
      Start("cp %PWD%\\~zeig_pr.bat %PWD%\\copy.bat && echo aus && "
            "echo fehler >&2");
  // clang-format on
  ASSERT_TRUE(result.exited);
  EXPECT_EQ(result.status, kChildReturned);

  const std::string d = Directory();
  EXPECT_EQ(ReadFile(dir_ / "copy.bat"),
            "@cp " + d + "\\~zeig_pr.bat " + d +
                "\\copy.bat && echo aus && echo fehler >&2 >" + temp_ +
                "\\~OUT.TXT 2>" + temp_ + "\\~ERR.TXT\r\n");
  EXPECT_EQ(ReadFile(dir_ / "~OUT.TXT"), "aus\n");
  EXPECT_EQ(ReadFile(dir_ / "~ERR.TXT"), "fehler\n");
  EXPECT_FALSE(Exists("~zeig_pr.bat"));
}

TEST_F(StartPresentationTest, TempInEveryForm) {
  const std::string host = temp_;
  for (const std::string& temp :
       {host + "/", host + "\\", "Z:" + WorkingPath(true)}) {
    SCOPED_TRACE(temp);
    temp_ = temp;
    fs::remove(dir_ / "~OUT.TXT");
    const ChildResult result = Start("echo x");
    EXPECT_EQ(result.status, kChildReturned);
    EXPECT_EQ(ReadFile(dir_ / "~OUT.TXT"), "x\n");
    EXPECT_FALSE(Exists("~zeig_pr.bat"));
  }
}

TEST_F(StartPresentationTest, FailingCommandsReturnNormally) {
  // Ctrl+C reaches the command's process group, the program included.
  for (const char* entry : {"false", "exit 3", "kill -INT $$",
                            "kill -INT $PPID", "gibt-es-nicht-als-befehl"}) {
    SCOPED_TRACE(entry);
    const ChildResult result = Start(entry);
    EXPECT_TRUE(result.exited);
    EXPECT_EQ(result.status, kChildReturned);
    EXPECT_FALSE(Exists("~zeig_pr.bat"));
  }
  EXPECT_NE(ReadFile(dir_ / "~ERR.TXT"), "");
}

// Ignored and blocked signals survive exec; the command starts without them.
TEST_F(StartPresentationTest, CommandStartsWithDefaultSignals) {
  const struct {
    const char* entry;
    void (*prepare)();
  } kCases[] = {
      {"kill -PIPE $$; echo weiter", [] { signal(SIGPIPE, SIG_IGN); }},
      {"kill -HUP $$; echo weiter", [] { signal(SIGHUP, SIG_IGN); }},
      {"kill -USR1 $$; echo weiter",
       [] {
         sigset_t usr1;
         sigemptyset(&usr1);
         sigaddset(&usr1, SIGUSR1);
         sigprocmask(SIG_BLOCK, &usr1, nullptr);
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.entry);
    const ChildResult result = RunInChild([&] {
      if (chdir(dir_.c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("TEMP", temp_.c_str(), 1);
      c.prepare();
      StartPresentation(c.entry, {25, WorkingPath()});
    });
    EXPECT_EQ(result.status, kChildReturned);
    EXPECT_EQ(ReadFile(dir_ / "~OUT.TXT"), "");
  }
}

TEST_F(StartPresentationTest, MissingTempDirectoryRunsNothing) {
  temp_ += "/fehlt";
  const ChildResult result = Start("touch %PWD%\\ran");
  EXPECT_TRUE(EndedWithReport(result, Failure::kPathNotFound));
  EXPECT_FALSE(Exists("ran"));
}

TEST_F(StartPresentationTest, SymbolicLinkInPlaceOfTheBatchFileIsRefused) {
  WriteFile(dir_ / "target", "bleibt");
  fs::create_symlink(dir_ / "target", dir_ / "~zeig_pr.bat");
  const ChildResult result = Start("touch %PWD%\\ran");
  EXPECT_TRUE(EndedWithReport(result, Failure::kPathFileAccessError));
  EXPECT_EQ(ReadFile(dir_ / "target"), "bleibt");
  EXPECT_FALSE(Exists("ran"));
}

TEST_F(StartPresentationTest, BatchFileGoneBeforeItsDeletion) {
  const ChildResult result = Start("rm %PWD%\\~zeig_pr.bat");
  EXPECT_TRUE(EndedWithReport(result, Failure::kFileNotFound));
}

// The command processor behind RunCommandLine, with a batch file of several
// lines as the program never writes one: every redirection in it is the
// shell's.
TEST_F(StartPresentationTest, CommandProcessorRunsEveryLine) {
  // clang-format off
  WriteFile(dir_ / "b.bat",
            "@echo a >" + Directory() + "\\one\r\n"
            "echo b 2>two >three\r\n"
            "\r\n"
            "@echo c >four");
  // clang-format on
  const ChildResult result = RunInChild([&] {
    if (chdir(dir_.c_str()) != 0 || !RedirectStderr()) {
      _exit(kChildCannotSetUp);
    }
    _exit(StatusOf(RunCommandLine("cmd /c " + Directory() + "\\b.bat",
                                  {Directory(), temp_})));
  });
  EXPECT_EQ(result.status, kChildReturned);
  EXPECT_EQ(ReadFile(dir_ / "stderr"), "");
  EXPECT_EQ(result.output, "echo b 2>two >three\n");  // echo is on there
  EXPECT_EQ(ReadFile(dir_ / "one"), "a\n");
  EXPECT_EQ(ReadFile(dir_ / "two"), "");
  EXPECT_EQ(ReadFile(dir_ / "three"), "b\n");
  EXPECT_EQ(ReadFile(dir_ / "four"), "c\n");
}

// Directory names as a USB stick's label or an archive may bring them:
// each entry form names exactly the directory, and nothing else runs.
TEST_F(StartPresentationTest, HostileDirectoryNamesRunNothing) {
  // clang-format off
  const char* const kNames[] = {
      "x\ntouch pwned\n", "x\"$(touch pwned)\"", "a\"b",
      "Vortrag 2024;touch pwned;", "a'$(touch pwned)'b", "k`touch pwned`&|>",
      "back\\slash"};
  // clang-format on
  const struct {
    const char* entry;
    const char* prefix;
  } kForms[] = {
      {"printf %s %PWD%\\f", ""},
      {"printf %s \"%PWD%\\f\"", ""},
      {"printf %s '%PWD%\\f'", ""},
      {"printf %s --file=%PWD%\\f", "--file="},
  };
  for (const char* name : kNames) {
    const fs::path directory = dir_ / name;
    ASSERT_TRUE(fs::create_directory(directory));
    for (const auto& form : kForms) {
      SCOPED_TRACE(std::string(name) + " | " + form.entry);
      fs::remove(dir_ / "~OUT.TXT");
      const ChildResult result = RunInChild([&] {
        if (chdir(directory.c_str()) != 0) _exit(kChildCannotSetUp);
        setenv("TEMP", temp_.c_str(), 1);
        StartPresentation(form.entry,
                          {25, WorkingPathOfHostPath(directory.string())});
      });
      EXPECT_EQ(result.status, kChildReturned);
      EXPECT_EQ(ReadFile(dir_ / "~OUT.TXT"),
                form.prefix + directory.string() + "/f");
      EXPECT_EQ(ReadFile(dir_ / "~ERR.TXT"), "");
      EXPECT_FALSE(Exists("pwned"));
      EXPECT_TRUE(fs::is_empty(directory));
    }
  }
}

// A line the processor refuses runs nothing and comes back as the start's
// outcome, so that the launcher can say why on its status line; a batch
// file with a line that can run still runs that line.
TEST_F(StartPresentationTest, RefusedLineComesBackAsTheOutcome) {
  const fs::path directory = dir_ / "mit Blank";
  ASSERT_TRUE(fs::create_directory(directory));
  // clang-format off
  const struct {
    const char* entry;
    StartOutcome::Kind kind;
    bool ran;
  } kCases[] = {
      {"echo `echo %PWD%`; touch ran", StartOutcome::Kind::kLineRefused,
       false},
      {"echo ${X:-%PWD%}; touch ran", StartOutcome::Kind::kLineRefused, false},
      {"echo `echo %PWD%`\ntouch ran", StartOutcome::Kind::kRan, true},
  };
  // clang-format on
  for (const auto& c : kCases) {
    const std::string entry = c.entry;
    SCOPED_TRACE(entry);
    fs::remove(directory / "ran");
    const ChildResult result = RunInChild([&] {
      if (chdir(directory.c_str()) != 0) _exit(kChildCannotSetUp);
      setenv("TEMP", temp_.c_str(), 1);
      _exit(StatusOf(StartPresentation(
                         entry, {25, WorkingPathOfHostPath(directory.string())})
                         .kind));
    });
    EXPECT_EQ(result.status, StatusOf(c.kind));
    EXPECT_EQ(fs::exists(directory / "ran"), c.ran);
    EXPECT_FALSE(Exists("~zeig_pr.bat"));
  }
}

TEST_F(StartPresentationTest, TempWithBlanksAndShellCharacters) {
  for (const char* name : {"with blank", ";touch pwned;", "$(touch pwned)"}) {
    SCOPED_TRACE(name);
    temp_ = (dir_ / name).string();
    ASSERT_TRUE(fs::create_directory(temp_));
    const ChildResult result = Start("echo aus; echo fehler >&2");
    EXPECT_EQ(result.status, kChildReturned);
    EXPECT_EQ(ReadFile(fs::path(temp_) / "~OUT.TXT"), "aus\n");
    EXPECT_EQ(ReadFile(fs::path(temp_) / "~ERR.TXT"), "fehler\n");
    EXPECT_FALSE(fs::exists(fs::path(temp_) / "~zeig_pr.bat"));
    EXPECT_FALSE(Exists("with"));
    EXPECT_FALSE(Exists("pwned"));
  }
}

// What others can plant in a shared TEMP in place of an output file gets
// nothing, the command does not run, and the processor says nothing on the
// terminal: the launcher says it. The other output file keeps what it held.
TEST_F(StartPresentationTest, PlantedOutputFilesAreRefused) {
  WriteFile(dir_ / "eigen.txt", "bleibt");
  enum class Plant { kFifo, kHardLink, kSymbolicLink, kOtherUsersFile };
  for (const char* name : {"~OUT.TXT", "~ERR.TXT"}) {
    for (const Plant plant : {Plant::kFifo, Plant::kHardLink,
                              Plant::kSymbolicLink, Plant::kOtherUsersFile}) {
      SCOPED_TRACE(std::string(name) + " " +
                   std::to_string(static_cast<int>(plant)));
      if (plant == Plant::kOtherUsersFile && geteuid() != 0) continue;
      const fs::path planted = dir_ / name;
      const fs::path other = dir_ / (name[1] == 'O' ? "~ERR.TXT" : "~OUT.TXT");
      WriteFile(other, "vom letzten Mal");
      int reader = -1;
      switch (plant) {
        case Plant::kFifo:
          ASSERT_EQ(mkfifo(planted.c_str(), 0666), 0);
          reader = open(planted.c_str(), O_RDONLY | O_NONBLOCK);
          ASSERT_GE(reader, 0);
          break;
        case Plant::kHardLink:
          fs::create_hard_link(dir_ / "eigen.txt", planted);
          break;
        case Plant::kSymbolicLink:
          fs::create_symlink(dir_ / "eigen.txt", planted);
          break;
        case Plant::kOtherUsersFile:
          WriteFile(planted, "fremd");
          ASSERT_EQ(chown(planted.c_str(), 65534, 65534), 0);
          break;
      }
      const ChildResult result = RunInChild([&] {
        if (chdir(dir_.c_str()) != 0 || !RedirectStderr()) {
          _exit(kChildCannotSetUp);
        }
        setenv("TEMP", temp_.c_str(), 1);
        _exit(StatusOf(
            StartPresentation("echo geheim; echo geheim >&2; touch %PWD%\\ran",
                              {25, WorkingPath()})
                .kind));
      });
      EXPECT_EQ(result.status, StatusOf(StartOutcome::Kind::kOutputRefused));
      EXPECT_FALSE(Exists("ran"));
      EXPECT_FALSE(Exists("~zeig_pr.bat"));
      EXPECT_EQ(ReadFile(dir_ / "eigen.txt"), "bleibt");
      EXPECT_EQ(ReadFile(other), "vom letzten Mal");
      if (plant == Plant::kFifo) {
        char byte;
        EXPECT_LE(read(reader, &byte, 1), 0);
        close(reader);
      }
      if (plant == Plant::kOtherUsersFile) {
        EXPECT_EQ(ReadFile(planted), "fremd");
      }
      EXPECT_EQ(ReadFile(dir_ / "stderr"), "");
      EXPECT_EQ(result.output, "");
      fs::remove(planted);
      fs::remove(other);
    }
  }
}

// The entry's own redirections are the shell's and follow the umask; the
// processor's new output files are the owner's alone.
TEST_F(StartPresentationTest, EntryRedirectionsAreTheShells) {
  const ChildResult result = RunInChild([&] {
    if (chdir(dir_.c_str()) != 0) _exit(kChildCannotSetUp);
    setenv("TEMP", temp_.c_str(), 1);
    umask(022);
    StartPresentation("echo zwei > marker2; (echo d > r4); echo aus",
                      {25, WorkingPath()});
  });
  EXPECT_EQ(result.status, kChildReturned);
  EXPECT_EQ(ReadFile(dir_ / "marker2"), "zwei\n");
  EXPECT_EQ(ReadFile(dir_ / "r4"), "d\n");
  EXPECT_FALSE(Exists("r4)"));
  EXPECT_EQ(ReadFile(dir_ / "~OUT.TXT"), "aus\n");
  const auto mode = [&](const char* name) {
    return fs::status(dir_ / name).permissions() & fs::perms::all;
  };
  EXPECT_EQ(mode("marker2"), static_cast<fs::perms>(0644));
  EXPECT_EQ(mode("~OUT.TXT"), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(mode("~ERR.TXT"), fs::perms::owner_read | fs::perms::owner_write);
}

// The terminal closed during a talk: the batch file goes as on the normal
// return, with no handler installed before (no console) and with the
// terminal's handlers of a start, which also give the terminal back. A
// signal ignored by whoever started the program leaves it going on.
TEST_F(StartPresentationTest, TerminationSignalDeletesTheBatchFile) {
  enum class Before { kDefault, kTerminalHandlers, kIgnored };
  PrepareModeStrings(TerminalDescription{}, nullptr);
  const std::string leave = LeaveSequence();
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    for (const Before before :
         {Before::kDefault, Before::kTerminalHandlers, Before::kIgnored}) {
      SCOPED_TRACE(std::to_string(signal_number) +
                   (before == Before::kDefault   ? " default"
                    : before == Before::kIgnored ? " ignored"
                                                 : " terminal's handlers"));
      const ChildResult result = RunInChild([&] {
        if (chdir(dir_.c_str()) != 0) _exit(kChildCannotSetUp);
        setenv("TEMP", temp_.c_str(), 1);
        if (before == Before::kIgnored) signal(signal_number, SIG_IGN);
        if (before == Before::kTerminalHandlers) {
          KeepTerminalAsFound(false, true);
          PrepareModeStrings(TerminalDescription{}, nullptr);
          InstallSignalHandlers();
        }
        StartPresentation("cp ~zeig_pr.bat kopie.bat; kill -" +
                              std::to_string(signal_number) + " $PPID",
                          {25, WorkingPath()});
      });
      EXPECT_TRUE(Exists("kopie.bat"));
      EXPECT_FALSE(Exists("~zeig_pr.bat"));
      if (before == Before::kIgnored) {
        EXPECT_EQ(result.status, kChildReturned);
      } else {
        EXPECT_FALSE(result.exited);
      }
      if (before == Before::kTerminalHandlers) {
        EXPECT_TRUE(result.output.ends_with(leave)) << Visible(result.output);
      }
      fs::remove(dir_ / "kopie.bat");
    }
  }
}

TEST_F(StartPresentationTest, MissingBatchFileIsNoFailure) {
  const ChildResult result = RunInChild([&] {
    if (!RedirectStderr()) _exit(kChildCannotSetUp);
    _exit(
        StatusOf(RunCommandLine("cmd /c " + Directory() + "\\fehlt.bat", {})));
  });
  EXPECT_EQ(result.status, kChildReturned);
  EXPECT_EQ(ReadFile(dir_ / "stderr"),
            "Die Stapeldatei wurde nicht gefunden.\n");
}

// With no process left to the user, the command interpreter cannot start.
// Between writing and running, someone else may swap the batch file in a
// shared TEMP: a link in its place is not run.
TEST_F(StartPresentationTest, LinkInPlaceOfTheBatchFileIsNotRun) {
  WriteFile(dir_ / "fremd.bat", "@touch " + Directory() + "\\ran\r\n");
  fs::create_symlink(dir_ / "fremd.bat", dir_ / "link.bat");
  const ChildResult result = RunInChild([&] {
    if (!RedirectStderr()) _exit(kChildCannotSetUp);
    _exit(StatusOf(RunCommandLine("cmd /c " + Directory() + "\\link.bat", {})));
  });
  EXPECT_EQ(result.status, kChildReturned);
  EXPECT_FALSE(Exists("ran"));
  EXPECT_EQ(ReadFile(dir_ / "stderr"),
            "Die Stapeldatei wurde nicht gefunden.\n");
}

TEST_F(StartPresentationTest, NoProcessLeftIsLackOfMemory) {
  fs::permissions(dir_, fs::perms::all);
  const ChildResult result = RunInChild([&] {
    // The limit binds no superuser, so a superuser runs this as nobody. The
    // hard limit stays, so that the exit can lift the soft one again: a leak
    // checker needs a process of its own at exit.
    static rlimit old_limit;
    if (chdir(dir_.c_str()) != 0 || (geteuid() == 0 && setuid(65534) != 0) ||
        getrlimit(RLIMIT_NPROC, &old_limit) != 0) {
      _exit(kChildCannotSetUp);
    }
    const rlimit none{0, old_limit.rlim_max};
    if (setrlimit(RLIMIT_NPROC, &none) != 0) _exit(kChildCannotSetUp);
    std::atexit([] { setrlimit(RLIMIT_NPROC, &old_limit); });
    setenv("TEMP", temp_.c_str(), 1);
    StartPresentation("touch %PWD%\\ran", {25, WorkingPath()});
  });
  if (result.status == kChildCannotSetUp) GTEST_SKIP() << "no rlimit";
  EXPECT_TRUE(EndedWithReport(result, Failure::kOutOfMemory));
  EXPECT_FALSE(Exists("ran"));
  EXPECT_TRUE(Exists("~zeig_pr.bat"));
}

// The command line "cmd /c " + TEMP + "\~zeig_pr.bat" holds at most 124
// characters, so TEMP may have 104.
TEST_F(StartPresentationTest, LongestTempThatCanRun) {
  const std::string base = temp_ + "/";
  if (base.size() + 1 > 104) GTEST_SKIP() << "temporary directory too long";
  for (const std::size_t length : {104u, 105u}) {
    SCOPED_TRACE(length);
    temp_ = base + std::string(length - base.size(), 'a');
    ASSERT_TRUE(fs::create_directory(temp_));
    const ChildResult result =
        Start("touch %PWD%\\ran" + std::to_string(length));
    const fs::path batch = fs::path(temp_) / "~zeig_pr.bat";
    if (length == 104) {
      EXPECT_EQ(result.status, kChildReturned);
      EXPECT_TRUE(Exists("ran104"));
      EXPECT_FALSE(fs::exists(batch));
    } else {
      EXPECT_TRUE(EndedWithReport(result, Failure::kIllegalFunctionCall));
      EXPECT_FALSE(Exists("ran105"));
      EXPECT_EQ(ReadFile(batch), "@touch " + Directory() + "\\ran105 >" +
                                     temp_ + "\\~OUT.TXT 2>" + temp_ +
                                     "\\~ERR.TXT\r\n");
    }
  }
}

}  // namespace
