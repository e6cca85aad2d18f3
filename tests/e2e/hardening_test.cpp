// The program in a real terminal under what an unlucky or hostile user
// gives it: standard descriptors closed at the start, a list file that is a
// FIFO or a device, and a paste far larger than any speaker types, under an
// address-space limit.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e/tmux_session.h"

namespace {

const char kPrompt[] = "Beliebige Taste zum Fortsetzen drücken";
const char kPageDown[] = "\x1b[6~";

const std::vector<std::string> kThreeEntries = {
    "viewer /s %PWD%\\eins.pps",
    "viewer /s %PWD%\\zwei.pps",
    "viewer /s %PWD%\\drei.pps",
};

void ExpectTerminalAsFound(const TmuxSession& session) {
  EXPECT_FALSE(session.SttyBefore().empty());
  EXPECT_EQ(session.SttyAfter(), session.SttyBefore());
}

// Without standard input the program ends as at the end of piped input,
// with the same screen; it neither waits nor beeps.
TEST(HardeningTest, ClosedStandardInputIsAnInputAtItsEnd) {
  std::vector<std::string> screens;
  for (const char* input : {"</dev/null", "<&-"}) {
    SCOPED_TRACE(input);
    TmuxSession session;
    session.WriteListFile(kThreeEntries);
    ASSERT_TRUE(session.Start(std::string("\"$FOLIENREIHE\" ") + input));
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    EXPECT_EQ(session.BellCount(), 0);
    ExpectTerminalAsFound(session);
    screens.push_back(session.Screen());
  }
  EXPECT_EQ(screens[0], screens[1]);
  EXPECT_NE(screens[1].find("eins.pps"), std::string::npos) << screens[1];
}

// Without standard output or standard error the keys work as ever, and the
// run ends normally.
TEST(HardeningTest, ClosedOutputOrErrorLeavesTheKeysWorking) {
  for (const char* redirection : {">&-", "2>&-", ">&- 2>&-"}) {
    SCOPED_TRACE(redirection);
    TmuxSession session;
    session.WriteListFile(kThreeEntries);
    ASSERT_TRUE(session.Start(std::string(TmuxSession::kPidThenProgram) + " " +
                              redirection));
    session.WaitForKeyWait();
    session.SendKeys({"F5"});
    session.SendKeys({"."});
    ASSERT_TRUE(session.WaitForExit()) << session.Screen();
    EXPECT_EQ(session.ExitStatus(), 0);
    ExpectTerminalAsFound(session);
  }
}

// A list file that is no regular file is refused before it is read: a FIFO
// without a writer would block in open(), a link to /dev/zero would be read
// for ever, both on a raw terminal with Ctrl+C off. The report comes at
// once, before anything of the screen is drawn.
TEST(HardeningTest, ListFileThatIsNoRegularFileIsRefused) {
  const struct {
    const char* name;
    void (*make)(const std::filesystem::path& list);
  } kCases[] = {
      {"FIFO",
       [](const std::filesystem::path& list) {
         ASSERT_EQ(::mkfifo(list.c_str(), 0600), 0);
       }},
      {"link to /dev/zero",
       [](const std::filesystem::path& list) {
         std::filesystem::create_symlink("/dev/zero", list);
       }},
  };
  const std::regex report(
      "Pfad-/Datei-Zugriffsfehler in Modul FO_LOTS  an Adresse "
      "[0-9A-F]{4}:[0-9A-F]{4}");
  for (const auto& test : kCases) {
    SCOPED_TRACE(test.name);
    TmuxSession session;
    test.make(session.WorkDirectory() / "inhalt.txt");
    ASSERT_TRUE(session.Start(TmuxSession::kPidThenProgram));
    ASSERT_TRUE(session.WaitUntil([&] { return session.Rows()[3] == kPrompt; }))
        << session.Screen();
    std::vector<std::string> rows = session.Rows();
    EXPECT_TRUE(std::regex_match(rows[1], report)) << rows[1];
    rows[1].clear();
    rows[3].clear();
    EXPECT_EQ(rows, std::vector<std::string>(TmuxSession::kRows))
        << session.Screen();
    // A key typed at the moment the prompt shows may still be thrown away.
    EXPECT_TRUE(session.WaitForKeyWait());
    session.SendKeys({"a"});
    ASSERT_TRUE(session.WaitForExit());
    EXPECT_EQ(session.ExitStatus(), 1);
    ExpectTerminalAsFound(session);
  }
}

// The output of the keys taken between two screen updates is not kept past
// the update: 1.3 MB pasted at once under a limit of 120 MB of address space
// is taken whole, every key in order, and the run ends normally (not in
// std::bad_alloc without a report).
TEST(HardeningTest, LargePasteUnderAnAddressSpaceLimitIsTakenWhole) {
  constexpr int kPageDowns = 325'001;  // 1.3 MB; entry 3 at the end
  TmuxSession session;
  session.WriteListFile(kThreeEntries);
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer reserves more address space than any limit allows.
  const std::string limit;
#else
  const std::string limit = "ulimit -v 120000 && ";
#endif
  ASSERT_TRUE(session.Start(limit + "exec \"$FOLIENREIHE\""));
  ASSERT_TRUE(session.WaitForText("eins.pps"));
  std::string paste;
  for (int i = 0; i < kPageDowns; ++i) paste += kPageDown;
  // The quit question comes only once every key before it was taken.
  paste += "\x1b[15~";
  ASSERT_TRUE(session.PasteBytes(paste));
  ASSERT_TRUE(session.WaitUntil(
      [&] { return StatusText(session.Rows()) == "Beenden?"; },
      std::chrono::seconds(60)))
      << session.Screen();
  session.SendKeys({"F5"});
  EXPECT_TRUE(session.WaitUntil([&] {
    return StatusText(session.Rows()).find("drei.pps") != std::string::npos;
  })) << session.Screen();
  session.SendKeys({"F5"});
  ASSERT_TRUE(session.WaitForText("Beenden?"));
  session.SendKeys({"."});
  ASSERT_TRUE(session.WaitForExit()) << session.Screen();
  EXPECT_EQ(session.ExitStatus(), 0);
  ExpectTerminalAsFound(session);
}

// How a run under an address-space limit ended, with standard input from a
// file and standard output into a pipe.
struct LimitedRun {
  bool exited = false;
  int status = -1;
  std::size_t bells = 0;  // BEL bytes written: one per key answered so
  std::string tail;       // the last bytes written
};

LimitedRun RunUnderLimit(const std::filesystem::path& directory,
                         rlim_t address_space,
                         const std::filesystem::path& input) {
  int ends[2];
  if (::pipe(ends) != 0) std::abort();
  const pid_t child = ::fork();
  if (child < 0) std::abort();
  if (child == 0) {
    const int in = ::open(input.c_str(), O_RDONLY);
    const int null = ::open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || ::chdir(directory.c_str()) != 0) ::_exit(126);
    ::dup2(in, STDIN_FILENO);
    ::dup2(ends[1], STDOUT_FILENO);
    ::dup2(null, STDERR_FILENO);
    for (const int fd : {in, null, ends[0], ends[1]}) ::close(fd);
    const rlimit limit{address_space, address_space};
    if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(126);
    ::unsetenv("PWD");
    // The reports are read as UTF-8, whatever the locale of the tests.
    ::setenv("LC_ALL", "C.UTF-8", 1);
    ::execl(FOLIENREIHE_BINARY, FOLIENREIHE_BINARY, nullptr);
    ::_exit(126);
  }
  ::close(ends[1]);
  LimitedRun run;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::string_view bytes(buffer, static_cast<std::size_t>(got));
    run.bells +=
        static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\a'));
    run.tail += bytes;
    if (run.tail.size() > 4096) run.tail.erase(0, run.tail.size() - 1024);
  }
  ::close(ends[0]);
  int wait_status = 0;
  while (::waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  run.exited = WIFEXITED(wait_status);
  run.status = run.exited ? WEXITSTATUS(wait_status) : WTERMSIG(wait_status);
  return run;
}

bool EndsWithReport(const LimitedRun& run, const std::string& message) {
  static const std::string kPosition = "[0-9A-F]{4}:[0-9A-F]{4}\r\n$";
  return run.exited && run.status == 1 &&
         std::regex_search(
             run.tail,
             std::regex("\r\n" + message + " in Modul FO_LOTS  an Adresse " +
                        kPosition));
}

// Wherever memory runs out, the run ends with the report of failure 14 and
// exit status 1; with enough of it, every pasted key is taken. The limits
// go up from the least at which the program can start and report anything
// (a missing list) until the run needs no more; a long list takes memory on
// the way, with a large paste waiting behind it.
TEST(HardeningTest, RunningOutOfMemoryEndsWithTheReport) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer reserves more address space than any limit";
#endif
  constexpr std::size_t kKeys = 100'000;
  constexpr rlim_t kStep = 32 << 10;
  char name[] = "/tmp/hardening_test.XXXXXX";
  ASSERT_NE(::mkdtemp(name), nullptr);
  const std::filesystem::path root = name;
  const std::filesystem::path empty = root / "leer";
  const std::filesystem::path with_list = root / "liste";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(with_list);
  {
    std::ofstream list(with_list / "inhalt.txt", std::ios::binary);
    list << "viewer /s %PWD%\\eins.pps\r\n";
    for (int entry = 2; entry <= 20; ++entry) {
      list << std::string(30'000, static_cast<char>('a' + entry)) << "\r\n";
    }
    // Keys the program answers with a beep: one BEL each.
    std::ofstream(root / "keys", std::ios::binary) << std::string(kKeys, 'x');
  }

  // The least limit, to 64 KiB, at which the program starts and reports.
  rlim_t low = 1 << 20, high = 256 << 20;
  ASSERT_TRUE(EndsWithReport(RunUnderLimit(empty, high, root / "keys"),
                             "Datei nicht gefunden"));
  while (high - low > (64 << 10)) {
    const rlim_t middle = low + (high - low) / 2;
    const bool reports = EndsWithReport(
        RunUnderLimit(empty, middle, root / "keys"), "Datei nicht gefunden");
    (reports ? high : low) = middle;
  }

  int reports = 0;
  bool all_taken = false;
  for (rlim_t limit = high; limit < high + (16 << 20) && !all_taken;
       limit += kStep) {
    const LimitedRun run = RunUnderLimit(with_list, limit, root / "keys");
    all_taken = run.exited && run.status == 0 && run.bells == kKeys;
    if (EndsWithReport(run,
                       "Platz f\xC3\xBCr Zeichenkette nicht ausreichend")) {
      ++reports;
    } else if (!all_taken) {
      ADD_FAILURE() << "limit " << limit / 1024
                    << " KiB: " << (run.exited ? "exit status " : "signal ")
                    << run.status << ", " << run.bells
                    << " keys answered, output ending "
                    << testing::PrintToString(run.tail.substr(
                           run.tail.size() -
                           std::min<std::size_t>(run.tail.size(), 120)));
    }
  }
  EXPECT_TRUE(all_taken) << "no limit up to " << (high >> 10) + (16 << 10)
                         << " KiB was enough";
  EXPECT_GT(reports, 0) << "memory never ran out above " << (high >> 10)
                        << " KiB";
  std::filesystem::remove_all(root);
}

}  // namespace
