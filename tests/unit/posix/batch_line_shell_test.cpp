// The command processor's shell commands given to /bin/sh itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include "core/batch_line.h"
#include "tests/unit/batch_line_cases.h"
#include "tests/unit/posix/temporary_directory.h"

namespace {

namespace fs = std::filesystem;

// What /bin/sh makes of the commands: the path as one argument, exact, and
// nothing else run.
TEST(ParseBatchLine, TheShellSeesThePathAsOneArgument) {
  const TemporaryDirectory temporary("batch_line_shell_test");
  const std::string work = temporary.Path().string();
  // clang-format off
  const char* const kPrintForms[] = {
      R"(printf '[%s]' %PWD%\f)", R"(printf '[%s]' "%PWD%\f")",
      R"(printf '[%s]' '%PWD%\f')", R"(printf '[%s]' --file=%PWD%\f)",
      R"-(printf '[%s]' "$(printf %s "%PWD%")")-",
      R"(printf '[%s]' $(printf %s %PWD%\f | wc -c))",
  };
  // clang-format on
  for (const DirectoryCase& d : DirectoryCases()) {
    const std::string host = "/r/" + d.name;
    const std::string directory = DosDirectory(host);
    // A command substitution drops trailing line ends, as ever.
    std::string substituted = host;
    while (substituted.ends_with('\n')) substituted.pop_back();
    const std::string expected[] = {
        "[" + host + "/f]",
        "[" + host + "/f]",
        "[" + host + "/f]",
        "[--file=" + host + "/f]",
        "[" + substituted + "]",
        // '[', not "[": GCC 12 warns falsely of overlapping copies in a
        // short literal + std::string at -O3 (GCC bug 105329).
        '[' + std::to_string(host.size() + 2) + "]",
    };
    for (std::size_t i = 0; i < std::size(kPrintForms); ++i) {
      SCOPED_TRACE(d.name + " | " + kPrintForms[i]);
      const BatchLine parsed =
          ParseBatchLine(ProgramLine(Expand(kPrintForms[i], directory), "/t"),
                         {directory, "/t"}, host);
      ASSERT_EQ(parsed.error, "");
      const std::string command =
          "cd '" + work + "' || exit; " + parsed.shell_command;
      FILE* shell = popen(command.c_str(), "r");
      ASSERT_NE(shell, nullptr);
      std::string output;
      char buffer[256];
      for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, shell));) {
        output.append(buffer, got);
      }
      pclose(shell);
      EXPECT_EQ(output, expected[i]);
      EXPECT_TRUE(fs::is_empty(work));
    }
  }
}

}  // namespace
