#include "system/batch_line.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Target = std::optional<std::string>;

struct LineCase {
  const char* line;
  bool echo_off;
  const char* command;
  Target stdout_target;
  Target stderr_target;
};

const LineCase kLineCases[] = {
    // The program's own line.
    {R"(@viewer Z:\talks\a.pdf >Z:\tmp\~OUT.TXT 2>Z:\tmp\~ERR.TXT)", true,
     "viewer /talks/a.pdf", "/tmp/~OUT.TXT", "/tmp/~ERR.TXT"},
    {R"(@ >/tmp\~OUT.TXT 2>/tmp\~ERR.TXT)", true, "", "/tmp/~OUT.TXT",
     "/tmp/~ERR.TXT"},
    {"echo hi", false, "echo hi", std::nullopt, std::nullopt},
    {"@", true, "", std::nullopt, std::nullopt},
    {"a@b", false, "a@b", std::nullopt, std::nullopt},
    // Redirections.
    {"@echo a >x.txt", true, "echo a", "x.txt", std::nullopt},
    {R"(@echo a >  Z:\o.txt b)", true, "echo a b", "/o.txt", std::nullopt},
    {R"(@echo a >"Z:\my dir\o.txt")", true, "echo a", "/my dir/o.txt",
     std::nullopt},
    {"@echo a >x >y", true, "echo a", "y", std::nullopt},
    {"@echo a 2>e >o", true, "echo a", "o", "e"},
    {"@echo a >>x", true, "echo a >>x", std::nullopt, std::nullopt},
    {"@echo a 2>&1", true, "echo a 2>&1", std::nullopt, std::nullopt},
    {"@echo a >&2", true, "echo a >&2", std::nullopt, std::nullopt},
    {"@less x 1>/dev/tty", true, "less x 1>/dev/tty", std::nullopt,
     std::nullopt},
    {"@echo a>x", true, "echo a>x", std::nullopt, std::nullopt},
    {R"(@echo "a >b" 2>c)", true, R"(echo "a >b")", std::nullopt, "c"},
    // Drive paths at a word start.
    {R"(@evince Z:\home\anna\talk.pdf)", true, "evince /home/anna/talk.pdf",
     std::nullopt, std::nullopt},
    {R"(@z:\bin\run x\y)", true, R"(/bin/run x\y)", std::nullopt,
     std::nullopt},
    {"@ls Z:/a/b", true, "ls /a/b", std::nullopt, std::nullopt},
    {R"(@ls Z:\my" "dir\x y)", true, R"(ls /my" "dir/x y)", std::nullopt,
     std::nullopt},
    // Drive paths behind an opening quote end at the closing one.
    {R"(@evince "Z:\my talks\a b.pdf" --x)", true,
     R"(evince "/my talks/a b.pdf" --x)", std::nullopt, std::nullopt},
    {R"(@echo "Z:\a"\b)", true, R"(echo "/a"\b)", std::nullopt,
     std::nullopt},
    // Not a drive path word: left as it stands.
    {R"(@run --file=Z:\a\b C:\x "abc Z:\y" Z:foo)", true,
     R"(run --file=Z:\a\b C:\x "abc Z:\y" Z:foo)", std::nullopt,
     std::nullopt},
    // A directory name cannot change what the shell does.
    {R"(@ls Z:\a$b\c;d\*)", true, R"(ls /a\$b/c\;d/\*)", std::nullopt,
     std::nullopt},
    {R"(@ls "Z:\a$(id)\`x`;b")", true, R"(ls "/a\$(id)/\`x\`;b")",
     std::nullopt, std::nullopt},
};

TEST(ParseBatchLine, Cases) {
  for (const LineCase& c : kLineCases) {
    SCOPED_TRACE(c.line);
    const BatchLine parsed = ParseBatchLine(c.line);
    EXPECT_EQ(parsed.echo_off, c.echo_off);
    EXPECT_EQ(parsed.shell_command, c.command);
    EXPECT_EQ(parsed.stdout_target, c.stdout_target);
    EXPECT_EQ(parsed.stderr_target, c.stderr_target);
    EXPECT_EQ(parsed.error, "");
  }
}

TEST(ParseBatchLine, UnusableTargetsAreErrors) {
  for (const char* line : {"@echo a >", "@echo a 2>  ", R"(@echo a >C:\x)"}) {
    SCOPED_TRACE(line);
    EXPECT_NE(ParseBatchLine(line).error, "");
  }
}

}  // namespace
