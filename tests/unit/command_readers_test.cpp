// The two readers as the start takes them: where the inserted text stands
// in a line, and in which place of the processor's quoting; for cmd also
// what its first step makes of each percent sign.
#include <gtest/gtest.h>

#include <string>

#include "core/cmd_reader.h"
#include "core/shell_reader.h"

namespace {

struct Case {
  const char* line;
  const char* seen;
};

// Each unit as O, D, S, C or U (outside, double or single quotes, comment,
// unfollowed), with + when inside $(...).
std::string ShellUnits(std::string_view line) {
  std::string seen;
  for (const ShellPiece& piece : ReadShellLine(line, "%PWD%").pieces) {
    if (piece.kind != ShellPieceKind::kUnit) continue;
    if (!seen.empty()) seen += ' ';
    seen += "ODSCU"[static_cast<int>(piece.place)];
    if (piece.nested) seen += '+';
  }
  return seen;
}

TEST(ReadShellLine, WhereTheInsertedTextStands) {
  const Case kCases[] = {
      {R"(x %PWD% "%PWD%" '%PWD%' --f=%PWD% a"b%PWD%")", "O D S O D"},
      {R"-(x $(y %PWD%) "$(y '%PWD%')" $(a $(b "%PWD%")))-", "O+ S+ D+"},
      {R"-(x \%PWD%\a "\"%PWD%" 'it'\''s %PWD%')-", "O D S"},
      {R"(x # %PWD%)", "C"},
      {R"(x a#b %PWD%)", "O"},
      {"x `y` %PWD%", "U"},
      {"x ${a:-b} %PWD% $((1)) $'x'", "U"},
      {"x $(case a in a) y;; esac) %PWD%", "U+"},
      {"x ${HOME} $'%PWD%' \"$'%PWD%'\"", "U U"},
      {"x %PWD%PWD% %pwd%", "O"},
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(ShellUnits(c.line), c.seen) << c.line;
  }
}

// Each unit as u (outside quotes) or q (inside), with v inside a %NAME%;
// each percent sign's reading: % for %%, A an argument, V a variable (at
// its first %), L a
// lone one that cmd drops, K one that the start doubles.
std::string CmdPercentsAndUnits(std::string_view line,
                                std::string_view directory,
                                std::string_view temp) {
  const CmdReading reading = ReadCmdLine(
      line, {"%PWD%", directory, temp, StartEscapesForCmd(directory, temp)});
  std::string seen;
  for (const CmdPiece& piece : reading.pieces) {
    switch (piece.kind) {
      case CmdPieceKind::kUnit:
        seen += piece.quoted ? 'q' : 'u';
        if (piece.variable) seen += 'v';
        break;
      case CmdPieceKind::kPercent:
        seen += '%';
        break;
      case CmdPieceKind::kArgument:
        seen += 'A';
        break;
      case CmdPieceKind::kVariable:
        if (line[piece.begin] == '%') seen += 'V';
        break;
      case CmdPieceKind::kLonePercent:
        seen += 'L';
        break;
      case CmdPieceKind::kKeptPercent:
        seen += 'K';
        break;
      default:
        continue;
    }
  }
  return seen;
}

TEST(ReadCmdLine, WhereTheInsertedTextStands) {
  const struct {
    const char* line;
    const char* directory;
    const char* temp;
    const char* seen;
  } kCases[] = {
      {R"(x %PWD% "%PWD%" ^"%PWD%")", "C:\\A&B", "C:\\T", "uqu"},
      {"echo 100%% %1 %~dp0 %TEMP% 5%", "C:\\A&B", "C:\\T", "%AAVL"},
      // A lone % in front of the directory: dropped, or paired behind it.
      {"echo 5% %PWD%", "C:\\A&B", "C:\\T", "Lu"},
      {"echo 5% %PWD% 10%", "C:\\A&B", "C:\\T", "Vuv"},
      // Kept where it would pair with a % of the directory or of TEMP, or
      // where a caret in front of it changes how cmd reads the rest.
      {"echo 5% \"%PWD%\"", "C:\\a%b", "C:\\T", "Kq"},
      {"echo 100%", "C:\\A&B", "C:\\T%x", "K"},
      {"echo ^%\" %PWD%\"", "C:\\A&B", "C:\\T", "Kq"},
      // Nothing is escaped where neither text needs it: cmd reads the
      // entry's bytes.
      {"echo 100%", "C:\\VORTRAG", "C:\\TEMP", "L"},
      {"echo ^%\" %PWD%\"", "C:\\VORTRAG", "C:\\TEMP", "Lu"},
      // A line feed ends cmd's line, its quotes and its lone %.
      {"echo \"a\necho %PWD% 5%\nx%", "C:\\A&B", "C:\\T", "uLL"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(CmdPercentsAndUnits(c.line, c.directory, c.temp), c.seen)
        << c.line;
  }
}

}  // namespace
