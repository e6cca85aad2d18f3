/*
 * Checks how a batch line becomes a shell command plus two redirection targets, with the directory
 * and the temp path inserted into it taken as whole units. The first table holds lines without
 * inserted text, the next test crosses directories, temp paths and quoting forms, and later ones
 * try odd places and the splitting of a text into lines. Lines with inserted text are built by
 * Expand and ProgramLine and parsed with the same directory and temp path, since the parser finds
 * the units by them. An empty error means the line was accepted.
 */
#include "core/batch_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/unit/batch_line_cases.h"

namespace {

using Target = std::optional<std::string>;

// Lines without any inserted text: the entry author's command as written.
struct LineCase {
  const char* line;
  // True when the line starts with '@', which is then taken off the command; an '@' further in, as
  // in a@b, is plain text.
  bool echo_off;
  const char* command;
};

// A drive path loses its Z: (or z:) and has its backslashes turned into slashes only as far as its
// word goes. In Z:\my" "dir\x y the quoted blank does not end the word but the bare one does,
// which gives /my" "dir/x y.
const LineCase kLineCases[] = {
    {"echo hi", false, "echo hi"},
    {"@", true, ""},
    {"a@b", false, "a@b"},
    // Redirections of the entry are the shell's.
    {"@echo zwei > marker2", true, "echo zwei > marker2"},
    {"@(echo d > r4)", true, "(echo d > r4)"},
    {"@echo a 2>e >o", true, "echo a 2>e >o"},
    {"@less x 1>/dev/tty", true, "less x 1>/dev/tty"},
    // Drive paths at a word start, also behind a redirection.
    {R"(@evince Z:\home\anna\talk.pdf)", true, "evince /home/anna/talk.pdf"},
    {R"(@echo a >Z:\tmp\o.txt)", true, "echo a >/tmp/o.txt"},
    {R"(@z:\bin\run x\y)", true, R"(/bin/run x\y)"},
    {"@ls Z:/a/b", true, "ls /a/b"},
    {R"(@ls Z:\my" "dir\x y)", true, R"(ls /my" "dir/x y)"},
    {R"(@cat Z:\a;cd Z:\b)", true, "cat /a;cd /b"},
    // Behind an opening quote the path ends at the closing one.
    {R"(@evince "Z:\my talks\a b.pdf" --x)", true,
     R"(evince "/my talks/a b.pdf" --x)"},
    {R"(@echo "Z:\a"\b)", true, R"(echo "/a"\b)"},
    // Not a drive path word: left as it stands.
    {R"(@run --file=Z:\a\b C:\x "abc Z:\y" Z:foo 'Z:\q')", true,
     R"(run --file=Z:\a\b C:\x "abc Z:\y" Z:foo 'Z:\q')"},
    // The author's own shell syntax in such a word is the author's.
    {R"(@ls Z:\a$b\c)", true, R"(ls /a$b\c)"},
};

TEST(ParseBatchLine, TheEntryAuthorsCommandAsWritten) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.line);
    const BatchLine parsed = ParseBatchLine(c.line);
    EXPECT_EQ(parsed.echo_off, c.echo_off);
    EXPECT_EQ(parsed.shell_command, c.command);
    // None of these lines ends in the processor's own pair, so both targets stay unset and the
    // entry's '>' is still in shell_command.
    EXPECT_EQ(parsed.stdout_target, std::nullopt);
    EXPECT_EQ(parsed.stderr_target, std::nullopt);
    EXPECT_EQ(parsed.error, "");
  }
}

struct TempCase {
  std::string temp;
  Target out;  // host path of ~OUT.TXT; ~ERR.TXT the same with ERR
};

const std::vector<TempCase> kTempCases = {
    {"/r/tmp", "/r/tmp/~OUT.TXT"},
    {"/r/with blank", "/r/with blank/~OUT.TXT"},
    {"/r/;touch pwned;", "/r/;touch pwned;/~OUT.TXT"},
    {"/r/$(touch pwned) >x", "/r/$(touch pwned) >x/~OUT.TXT"},
    {R"(Z:\r\tmp\)", "/r/tmp//~OUT.TXT"},
    {"", "/~OUT.TXT"},
};

// Overwrites the three characters that begin seven from the end, so /t/~OUT.TXT becomes
// /t/~ERR.TXT. The target must end in OUT.TXT; with fewer than seven characters the position would
// wrap around and replace would throw.
Target ErrTarget(const Target& out) {
  if (!out) return out;
  std::string err = *out;
  err.replace(err.size() - 7, 3, "ERR");
  return err;
}

struct Form {
  const char* entry;
  // Pointer to the member with the expected command for this form, so that one loop can pick the
  // right column through d.*form.command.
  std::string DirectoryCase::*command;
};

const Form kForms[] = {
    {R"(echo %PWD%\f)", &DirectoryCase::word},
    {R"(echo "%PWD%\f")", &DirectoryCase::double_quoted},
    {R"(echo '%PWD%\f')", &DirectoryCase::single_quoted},
    {R"(echo --file=%PWD%\f)", &DirectoryCase::mid_word},
};

TEST(ParseBatchLine, InsertedTextsAreUnitsInEveryForm) {
  for (const DirectoryCase& d : DirectoryCases()) {
    const std::string host = "/r/" + d.name;
    // The line carries the directory in its DOS form, while the expected command holds the host
    // path; the parser gets both to put one in place of the other.
    const std::string directory = DosDirectory(host);
    for (const TempCase& t : kTempCases) {
      for (const Form& form : kForms) {
        SCOPED_TRACE(d.name + " | " + t.temp + " | " + form.entry);
        const std::string line =
            ProgramLine(Expand(form.entry, directory), t.temp);
        const BatchLine parsed =
            ParseBatchLine(line, {directory, t.temp}, host);
        // The entries in kForms have no '@' of their own, so this one comes from the line that
        // ProgramLine builds.
        EXPECT_TRUE(parsed.echo_off);
        EXPECT_EQ(parsed.shell_command, d.*form.command);
        EXPECT_EQ(parsed.stdout_target, t.out);
        EXPECT_EQ(parsed.stderr_target, ErrTarget(t.out));
        EXPECT_EQ(parsed.error, "");
      }
    }
  }
}

// The pair is cut off only where it ends the line and both paths lie in the given temp path. With
// /t, a word y behind the pair or the folder /u leaves the whole text in the command and both
// targets unset.
TEST(ParseBatchLine, OnlyTheExactTrailingPairIsTheProcessors) {
  const InsertedTexts texts{"", "/t"};
  struct Case {
    const char* line;
    const char* command;
    bool redirected;
  };
  const Case kCases[] = {
      {R"(@echo zwei > marker2 >/t\~OUT.TXT 2>/t\~ERR.TXT)",
       "echo zwei > marker2", true},
      {R"(@(echo d > r4) >/t\~OUT.TXT 2>/t\~ERR.TXT)", "(echo d > r4)", true},
      {R"(@ >/t\~OUT.TXT 2>/t\~ERR.TXT)", "", true},
      {R"(@x >/t\~OUT.TXT 2>/t\~ERR.TXT y)",
       R"(x >/t\~OUT.TXT 2>/t\~ERR.TXT y)", false},
      {R"(@x >/u\~OUT.TXT 2>/u\~ERR.TXT)", R"(x >/u\~OUT.TXT 2>/u\~ERR.TXT)",
       false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.line);
    const BatchLine parsed = ParseBatchLine(c.line, texts);
    EXPECT_EQ(parsed.shell_command, c.command);
    EXPECT_EQ(parsed.stdout_target,
              c.redirected ? Target("/t/~OUT.TXT") : std::nullopt);
    EXPECT_EQ(parsed.stderr_target,
              c.redirected ? Target("/t/~ERR.TXT") : std::nullopt);
  }
  // A temp path on C: cannot be turned into a host path, so the parser answers with an error.
  EXPECT_EQ(
      ParseBatchLine(R"(@x >C:\t\~OUT.TXT 2>C:\t\~ERR.TXT)", {"", "C:\\t"})
          .error,
      "Das System kann den angegebenen Pfad nicht finden.");
}

// More places: nested quotes and substitutions, comments, escapes in front
// of the directory, and what the reader does not follow.
TEST(ParseBatchLine, TheDirectoryInOtherPlaces) {
  // The blank and the apostrophe force quoting: as a bare word the path is written '/r/a b'\''c',
  // inside double quotes it stands as it is.
  const std::string host = "/r/a b'c";
  const std::string directory = DosDirectory(host);
  struct Case {
    const char* entry;
    const char* command;  // "" with error: refused
    bool refused = false;
  };
  // A '$' directly in front of the unit comes out as \$, because $' would open another kind of
  // quoting in some shells. A backslash there is a path separator: x\%PWD% starts with x/.
  const Case kCases[] = {
      {"%PWD%", R"('/r/a b'\''c')"},
      {"%PWD%%PWD%", R"('/r/a b'\''c''/r/a b'\''c')"},
      {R"-(cat "$(ls "%PWD%\x")")-", R"-(cat "$(ls "/r/a b'c/x")")-"},
      {R"-(cat "$(ls %PWD%)")-", R"-(cat "$(ls '/r/a b'\''c')")-"},
      {R"(cat $( (ls) ) %PWD%)", R"(cat $( (ls) ) '/r/a b'\''c')"},
      {R"(echo "${HOME}" %PWD%)", R"(echo "${HOME}" '/r/a b'\''c')"},
      {R"(echo x\%PWD%)", R"(echo x/'/r/a b'\''c')"},
      {R"(echo $%PWD%)", R"(echo \$'/r/a b'\''c')"},
      {R"(echo "\"%PWD%")", R"(echo "\"/r/a b'c")"},
      {R"(echo a#b %PWD%)", R"(echo a#b '/r/a b'\''c')"},
      {R"(echo # %PWD%)", R"(echo # '/r/a b'\''c')"},
      {R"(echo `ls` %PWD%)", "", true},
      {R"(echo ${x:-a} %PWD%)", "", true},
      {R"(echo $((1)) %PWD%)", "", true},
      {R"(echo $'%PWD%')", "", true},
      {R"(echo "$'%PWD%'")", R"(echo "$'/r/a b'c'")"},
      {R"(echo $(case x in x) ls;; esac) %PWD%)", "", true},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.entry);
    const BatchLine parsed = ParseBatchLine(
        ProgramLine(Expand(c.entry, directory), "/t"), {directory, "/t"}, host);
    if (c.refused) {
      EXPECT_EQ(parsed.error, "Die Syntax des Befehls ist falsch.");
    } else {
      EXPECT_EQ(parsed.error, "");
      EXPECT_EQ(parsed.shell_command, c.command);
    }
  }
  // Where nothing needs quotes, the unfollowed places take the path as it is.
  const BatchLine plain =
      ParseBatchLine(ProgramLine("echo `ls` Z:\\r\\talks\\x", "/t"),
                     {"Z:\\r\\talks", "/t"}, "/r/talks");
  EXPECT_EQ(plain.error, "");
  EXPECT_EQ(plain.shell_command, "echo `ls` /r/talks/x");
}

// This directory holds line ends itself; a cut there would make "touch pwned" a command line of
// its own.
TEST(SplitBatchLines, NeverInsideTheDirectory) {
  const std::string directory = "Z:\\r\\x\ntouch pwned\r\n";
  const std::string contents = "@echo " + directory + "\\f >T 2>U\r\n";
  EXPECT_EQ(SplitBatchLines(contents, directory),
            std::vector<std::string_view>{
                std::string_view(contents).substr(0, contents.size() - 2)});
  // CR LF, LF and a last lone CR end a line, and empty lines are dropped.
  EXPECT_EQ(SplitBatchLines("a\r\n\r\nb\nc\r", ""),
            (std::vector<std::string_view>{"a", "b", "c"}));
  // Here the final CR LF belongs to the directory, so it is not cut off.
  EXPECT_EQ(SplitBatchLines("@x " + directory, directory),
            std::vector<std::string_view>{"@x " + directory});
}

}  // namespace
