// The terminal description as the terminfo database gives it for TERM:
// read as ncurses reads it, found where ncurses finds it, and harmless
// when what stands in its place is damaged, a FIFO or a device.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/terminfo_names.h"
#include "platform/posix/terminal_description.h"
#include "tests/terminfo_writer.h"

// term.h defines the capability names as macros: it comes last.
#include <curses.h>
#include <term.h>

namespace {

namespace fs = std::filesystem;

const char* const kVariables[] = {"TERM", "TERMINFO", "TERMINFO_DIRS", "HOME"};

// The variables the search reads, set for the test's time and given back
// afterwards; a null value unsets one.
class Environment {
 public:
  explicit Environment(
      std::initializer_list<std::pair<std::string, const char*>> values) {
    for (const char* name : kVariables) {
      if (const char* old = getenv(name)) saved_[name] = old;
    }
    for (const auto& [name, value] : values) Set(name, value);
  }
  ~Environment() {
    for (const char* name : kVariables) {
      const auto old = saved_.find(name);
      Set(name, old != saved_.end() ? old->second.c_str() : nullptr);
    }
  }

 private:
  static void Set(const std::string& name, const char* value) {
    if (value != nullptr) {
      setenv(name.c_str(), value, 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::map<std::string, std::string> saved_;
};

// A directory of its own, removed with everything in it.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern =
        (fs::temp_directory_path() / "terminfo-test.XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// The file of terminal |name| under |directory|, made with its folder.
fs::path EntryPath(const fs::path& directory, const std::string& name) {
  const fs::path folder = directory / name.substr(0, 1);
  fs::create_directories(folder);
  return folder / name;
}

void WriteEntry(const fs::path& directory, const std::string& name,
                const std::string& bytes) {
  std::ofstream(EntryPath(directory, name), std::ios::binary) << bytes;
}

const char* const kSystemDirectories[] = {"/etc/terminfo", "/lib/terminfo",
                                          "/usr/share/terminfo"};

// The compiled entry of |name| as the system's database holds it.
std::string SystemEntry(const std::string& name) {
  for (const char* directory : kSystemDirectories) {
    std::ifstream file(fs::path(directory) / name.substr(0, 1) / name,
                       std::ios::binary);
    if (file) return {std::istreambuf_iterator<char>(file), {}};
  }
  ADD_FAILURE() << "no entry " << name << " in the system's database";
  return {};
}

std::string Key(const TerminalDescription& description, const char* name) {
  for (const auto& [capability, value] : description.keys) {
    if (capability == name) return value;
  }
  return "(none)";
}

// ReadTerminalDescription() in a child process, so that a crash or a wait
// without end fails this test instead of ending the test program. The
// child reports whether it found an entry, and its Page Down string.
struct ChildResult {
  bool returned = false;
  std::string report;
};

ChildResult DescriptionInChild() {
  int ends[2];
  if (pipe(ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    const TerminalDescription description = ReadTerminalDescription();
    const std::string report =
        (description.found ? "found " : "none ") + Key(description, "knp");
    [[maybe_unused]] const ssize_t written =
        write(ends[1], report.data(), report.size());
    _exit(0);
  }
  close(ends[1]);
  ChildResult result;
  pollfd input{ends[0], POLLIN, 0};
  // Far beyond what reading a description takes: only a hang waits this long.
  for (;;) {
    if (poll(&input, 1, 20000) <= 0) break;
    char buffer[256];
    const ssize_t count = read(ends[0], buffer, sizeof buffer);
    if (count <= 0) break;
    result.report.append(buffer, static_cast<std::size_t>(count));
  }
  close(ends[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  result.returned = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return result;
}

TEST(TerminfoTest, EntriesOfTheDatabase) {
  const struct {
    const char* term;
    bool bce;
    const char* keypad_on;
    const char* page_down;
    const char* f5;
    const char* shift_f1;
  } kCases[] = {
      {"xterm-256color", true, "\x1b[?1h\x1b=", "\x1b[6~", "\x1b[15~",
       "\x1b[1;2P"},
      {"screen", false, "\x1b[?1h\x1b=", "\x1b[6~", "\x1b[15~", "(none)"},
      {"cons25", true, "", "\x1b[G", "\x1b[Q", "\x1b[Y"},
      {"ntconsole", true, "", "\x1b[T",
       "\x1b"
       "F5",
       "\x1b"
       "FD"},
      {"amiga-8bit", false, "", "\x9bS",
       "\x9b"
       "4~",
       "(none)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term);
    const Environment environment({{"TERM", c.term}});
    const TerminalDescription description = ReadTerminalDescription();
    EXPECT_TRUE(description.found);
    EXPECT_EQ(description.erase_fills_background, c.bce);
    EXPECT_EQ(description.keypad_on, c.keypad_on);
    EXPECT_EQ(Key(description, "knp"), c.page_down);
    EXPECT_EQ(Key(description, "kf5"), c.f5);
    EXPECT_EQ(Key(description, "kf13"), c.shift_f1);
  }
}

// The alternate character set for the lines outside a UTF-8 locale: xterm
// switches G0, GNU screen and the Linux console shift G1 in after
// enabling it.
TEST(TerminfoTest, LineDrawingSetOfTheDatabase) {
  const struct {
    const char* term;
    const char* enter;
    const char* exit;
    const char* enable;
  } kCases[] = {
      {"xterm-256color", "\x1b(0", "\x1b(B", ""},
      {"screen", "\x0e", "\x0f", "\x1b(B\x1b)0"},
      {"linux", "\x0e", "\x0f", "\x1b)0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term);
    const Environment environment({{"TERM", c.term}});
    const LineSet line_set = ReadTerminalDescription().line_set;
    EXPECT_EQ(line_set.enter, c.enter);
    EXPECT_EQ(line_set.exit, c.exit);
    EXPECT_EQ(line_set.enable, c.enable);
    EXPECT_NE(line_set.pairs.find("jjkkllmmnn"), std::string::npos)
        << line_set.pairs;
  }
}

TEST(TerminfoTest, NoEntry) {
  for (const char* term : {"gibt-es-nicht", "", "..", "../x/xterm", "x/xterm",
                           static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(term == nullptr ? "unset" : term);
    const Environment environment({{"TERM", term}});
    const TerminalDescription description = ReadTerminalDescription();
    EXPECT_FALSE(description.found);
    EXPECT_FALSE(description.erase_fills_background);
    EXPECT_TRUE(description.keys.empty());
  }
}

// The places of the capabilities are those of the library that wrote the
// database.
TEST(TerminfoTest, NamesInTheOrderOfNcurses) {
  std::vector<std::string_view> flags;
  for (std::size_t i = 0; boolnames[i] != nullptr; ++i)
    flags.push_back(boolnames[i]);
  std::vector<std::string_view> strings;
  for (std::size_t i = 0; strnames[i] != nullptr; ++i)
    strings.push_back(strnames[i]);
  EXPECT_EQ(std::vector<std::string_view>(TerminfoFlagNames().begin(),
                                          TerminfoFlagNames().end()),
            flags);
  EXPECT_EQ(std::vector<std::string_view>(TerminfoStringNames().begin(),
                                          TerminfoStringNames().end()),
            strings);
}

// Every terminal of the system's database, read by the program and by
// ncurses: each standard and each extended capability the same.
TEST(TerminfoTest, EveryEntryReadsAsNcursesReadsIt) {
  std::set<std::string> names;
  for (const char* directory : kSystemDirectories) {
    std::error_code error;
    for (const auto& folder : fs::directory_iterator(directory, error)) {
      if (folder.path().filename().string().size() > 2) continue;
      for (const auto& file : fs::directory_iterator(folder.path(), error)) {
        names.insert(file.path().filename().string());
      }
    }
  }
  ASSERT_GT(names.size(), 20u) << "hardly any database";
  int compared = 0;
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const Environment environment({{"TERM", name.c_str()}});
    const std::optional<CompiledTerminfo> entry = FindTerminfoEntry(name);
    ASSERT_TRUE(entry.has_value());
    // ncurses refuses generic and hard-copy entries, so there is nothing
    // to compare for them.
    if (EntryFlag(*entry, "gn") || EntryFlag(*entry, "hc")) continue;
    int error = 0;
    ASSERT_EQ(setupterm(name.c_str(), -1, &error), OK) << error;
    const auto ncurses_string = [](const char* capability) -> std::string {
      const char* value = tigetstr(capability);
      if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
      return value;
    };
    for (std::size_t i = 0; strnames[i] != nullptr; ++i) {
      EXPECT_EQ(EntryString(*entry, strnames[i]), ncurses_string(strnames[i]))
          << strnames[i];
    }
    for (std::size_t i = 0; boolnames[i] != nullptr; ++i) {
      EXPECT_EQ(EntryFlag(*entry, boolnames[i]), tigetflag(boolnames[i]) > 0)
          << boolnames[i];
    }
    const TERMTYPE& type = cur_term->type;
    const std::size_t first_string = type.ext_Booleans + type.ext_Numbers;
    for (std::size_t i = 0; i < type.ext_Strings; ++i) {
      const char* capability = type.ext_Names[first_string + i];
      EXPECT_EQ(EntryString(*entry, capability), ncurses_string(capability))
          << capability;
    }
    for (std::size_t i = 0; i < type.ext_Booleans; ++i) {
      const char* capability = type.ext_Names[i];
      EXPECT_EQ(EntryFlag(*entry, capability), tigetflag(capability) > 0)
          << capability;
    }
    del_curterm(cur_term);
    ++compared;
    if (HasFailure()) break;
  }
  EXPECT_GT(compared, 20);
}

// Each place ncurses searches wins over the places after it.
TEST(TerminfoTest, SearchOrderOfNcurses) {
  ScratchDirectory scratch;
  const fs::path terminfo = scratch.path() / "terminfo";
  const fs::path home = scratch.path() / "home";
  const fs::path first = scratch.path() / "first";
  const fs::path second = scratch.path() / "second";
  std::size_t page_down = 0;
  while (std::string(strnames[page_down]) != "knp") ++page_down;
  const auto entry_with_page_down = [&](const std::string& string) {
    TerminfoSource source;
    source.names = "probe|a terminal of the test";
    source.strings.resize(page_down + 1);
    source.strings[page_down] = string;
    return WriteTerminfo(source);
  };
  WriteEntry(terminfo, "probe", entry_with_page_down("\x1b[terminfo~"));
  WriteEntry(home / ".terminfo", "probe", entry_with_page_down("\x1b[home~"));
  WriteEntry(first, "probe", entry_with_page_down("\x1b[first~"));
  WriteEntry(second, "probe", entry_with_page_down("\x1b[second~"));
  const std::string dirs = first.string() + ":" + second.string();
  const std::string dirs_reversed = second.string() + ":" + first.string();
  const struct {
    const char* terminfo;
    const char* home;
    const char* dirs;
    const char* page_down;
  } kCases[] = {
      {terminfo.c_str(), home.c_str(), dirs.c_str(), "\x1b[terminfo~"},
      {nullptr, home.c_str(), dirs.c_str(), "\x1b[home~"},
      {nullptr, nullptr, dirs.c_str(), "\x1b[first~"},
      {nullptr, nullptr, dirs_reversed.c_str(), "\x1b[second~"},
      {nullptr, nullptr, nullptr, "(none)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.page_down);
    const Environment environment({{"TERM", "probe"},
                                   {"TERMINFO", c.terminfo},
                                   {"HOME", c.home},
                                   {"TERMINFO_DIRS", c.dirs}});
    EXPECT_EQ(Key(ReadTerminalDescription(), "knp"), c.page_down);
  }
}

// Whatever stands in the description's place, the start goes on: without
// a usable entry on the built-in defaults, with a damaged one in front of
// a good one on the good one, as ncurses does.
TEST(TerminfoTest, DamagedOrStrangeEntriesAreNone) {
  ScratchDirectory scratch;
  const fs::path terminfo = scratch.path();
  const std::string xterm = SystemEntry("xterm");
  ASSERT_GT(xterm.size(), 12u);
  std::string corrupt = xterm;
  corrupt[8] = '\xfe';  // the count of strings: ncurses' reader aborts
  WriteEntry(terminfo, "kaputt", corrupt);
  WriteEntry(terminfo, "xterm", corrupt);
  WriteEntry(terminfo, "halb", xterm.substr(0, xterm.size() / 2));
  WriteEntry(terminfo, "leer", "");
  WriteEntry(terminfo, "text", "xterm|xterm terminal emulator\n\tam, bce,\n");
  WriteEntry(terminfo, "riesig", xterm + std::string(40000, '\0'));
  ASSERT_EQ(mkfifo(EntryPath(terminfo, "fifo").c_str(), 0600), 0);
  fs::create_directories(EntryPath(terminfo, "ordner"));
  fs::create_symlink("/dev/zero", EntryPath(terminfo, "geraet"));
  fs::create_symlink("fifo", EntryPath(terminfo, "fifo-link"));
  fs::create_symlink("schleife", EntryPath(terminfo, "schleife"));

  const struct {
    const char* term;
    const char* report;
  } kCases[] = {
      {"kaputt", "none (none)"},   {"xterm", "found \x1b[6~"},
      {"halb", "none (none)"},     {"leer", "none (none)"},
      {"text", "none (none)"},     {"riesig", "none (none)"},
      {"fifo", "none (none)"},     {"ordner", "none (none)"},
      {"geraet", "none (none)"},   {"fifo-link", "none (none)"},
      {"schleife", "none (none)"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.term);
    const Environment environment(
        {{"TERM", c.term}, {"TERMINFO", terminfo.c_str()}});
    const ChildResult result = DescriptionInChild();
    EXPECT_TRUE(result.returned) << "crashed or hung";
    EXPECT_EQ(result.report, c.report);
  }
}

}  // namespace
