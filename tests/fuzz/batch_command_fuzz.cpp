// Hostile directory names and TEMP values in the program's own batch line:
// whatever bytes they hold, the shell command holds the directory's host
// path only as quoted units that the shell takes as exactly those bytes,
// and the redirections are exactly the host paths of T\~OUT.TXT and
// T\~ERR.TXT.
//
// Input: one byte choosing the entry, then the directory name, a zero byte
// and the TEMP value. With the byte's top bit set, the entry is whatever
// follows a second zero byte: then only the redirections are checked, and
// that the reader keeps within its line whatever the entry holds.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/batch_line.h"
#include "core/dos_path.h"
#include "tests/fuzz/check.h"
#include "tests/fuzz/replace.h"

namespace {

// Entries whose own text the shell reads plainly: every argument is known
// in advance, with D standing for the directory's host path.
struct Form {
  const char* entry;
  std::vector<const char*> arguments;
};

const Form kForms[] = {
    {R"(printf %s %PWD%\f)", {"D/f"}},
    {R"(printf %s "%PWD%\f")", {"D/f"}},
    {R"(printf %s '%PWD%\f')", {"D/f"}},
    {R"(printf %s --file=%PWD%\f)", {"--file=D/f"}},
    {R"(printf %s %PWD%)", {"D"}},
    {R"(printf %s "a %PWD%" 'b%PWD%' x%PWD%y)", {"a D", "bD", "xDy"}},
    {R"(printf %s %PWD%%PWD%\x\y)", {"DD/x/y"}},
    {R"(printf %s "%PWD%\f" # %PWD%)", {"D/f"}},
    {R"(printf %s x\%PWD% "\"%PWD%")", {"x/D", "\"D"}},
};

// The words of |command| as the shell forms them, for the little that
// these commands may use: blanks, quotes, backslashes, a comment. Anything
// else the shell would act on, outside quotes or inside double quotes,
// breaks the invariant.
std::vector<std::string> ShellWords(std::string_view command) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == ' ' || c == '\t') {
      if (in_word) words.push_back(word);
      word.clear();
      in_word = false;
    } else if (c == '#' && !in_word) {
      Check(command.find('\n', i) == std::string_view::npos);
      break;
    } else if (c == '\\') {
      Check(i + 1 < command.size());
      ++i;
      if (command[i] != '\n') word += command[i];
      in_word = true;
    } else if (c == '\'') {
      const std::size_t end = command.find('\'', i + 1);
      Check(end != std::string_view::npos);
      word += command.substr(i + 1, end - i - 1);
      i = end;
      in_word = true;
    } else if (c == '"') {
      for (++i;; ++i) {
        Check(i < command.size());
        const char q = command[i];
        if (q == '"') break;
        Check(q != '$' && q != '`');
        if (q == '\\') {
          Check(i + 1 < command.size());
          const char next = command[++i];
          if (next == '\n') continue;
          if (next != '$' && next != '`' && next != '"' && next != '\\') {
            word += '\\';
          }
          word += next;
        } else {
          word += q;
        }
      }
      in_word = true;
    } else {
      Check(std::string_view("$`;&|<>()*?[~\n").find(c) ==
            std::string_view::npos);
      word += c;
      in_word = true;
    }
  }
  if (in_word) words.push_back(word);
  return words;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  const Form& form = kForms[data[0] % std::size(kForms)];
  const std::string_view input(reinterpret_cast<const char*>(data) + 1,
                               size - 1);
  const std::size_t zero = input.find('\0');
  if (zero == std::string_view::npos) return 0;
  const std::string name(input.substr(0, zero));
  std::string temp(input.substr(zero + 1));
  std::optional<std::string> free_entry;
  if ((data[0] & 0x80) != 0) {
    const std::size_t second = temp.find('\0');
    if (second == std::string::npos) return 0;
    free_entry = temp.substr(second + 1);
    temp.resize(second);
  }
  // The file layer refuses a batch path with a control byte: such a TEMP
  // never reaches the processor.
  for (const char c : temp) {
    if (static_cast<unsigned char>(c) < 0x20) return 0;
  }

  // The directory as the program sees it, and its DOS text.
  const std::string host = "/r/" + name;
  const std::string directory = "Z:" + Replace(host, "/", "\\");

  const std::string entry = free_entry ? *free_entry : form.entry;
  // A line feed of the entry's own rightly splits the line; an entry that
  // writes the directory's own beginning in front of %PWD% makes the
  // occurrences ambiguous.
  if (free_entry && (entry.find('\n') != std::string::npos ||
                     entry.find("Z:\\") != std::string::npos)) {
    return 0;
  }
  // '@', not "@": GCC 12 warns falsely of overlapping copies in a short
  // literal + std::string at -O3 (GCC bug 105329).
  const std::string line = '@' + Replace(entry, "%PWD%", directory) + " >" +
                           temp + "\\~OUT.TXT 2>" + temp + "\\~ERR.TXT";
  const std::string contents = line + "\r\n";
  const std::vector<std::string_view> lines =
      SplitBatchLines(contents, directory);
  Check(lines.size() == 1 && lines[0] == line);

  const BatchLine parsed = ParseBatchLine(line, {directory, temp}, host);
  Check(parsed.echo_off);
  Check(parsed.stdout_target == HostPathOf(temp + "\\~OUT.TXT"));
  Check(parsed.stderr_target == HostPathOf(temp + "\\~ERR.TXT"));
  if (free_entry) return 0;
  // Only a TEMP on another drive is no path at all.
  Check(parsed.error.empty() || !HostPathOf(temp + "\\~OUT.TXT"));

  std::vector<std::string> expected = {"printf", "%s"};
  for (const char* argument : form.arguments) {
    expected.push_back(Replace(argument, "D", host));
  }
  Check(ShellWords(parsed.shell_command) == expected);
  return 0;
}
