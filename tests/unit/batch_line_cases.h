// Batch lines as the program writes them and hostile directory names, for
// the tests of the command processor's reading of a line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The line as the program writes it: "@", the expanded entry, then the pair.
inline std::string ProgramLine(const std::string& expanded,
                               const std::string& temp) {
  return "@" + expanded + " >" + temp + "\\~OUT.TXT 2>" + temp + "\\~ERR.TXT";
}

// %PWD% of the entry replaced by |directory|.
inline std::string Expand(std::string entry, const std::string& directory) {
  for (std::size_t at; (at = entry.find("%PWD%")) != std::string::npos;) {
    entry.replace(at, 5, directory);
  }
  return entry;
}

// The DOS directory text of the host path |host|, as the program forms it.
inline std::string DosDirectory(const std::string& host) {
  std::string dos = "Z:" + host;
  for (char& c : dos) {
    if (c == '/') c = '\\';
  }
  return dos;
}

// Hostile directory names under /r, and the shell command that each entry
// form must give: the host path one quoted unit, the rest of the word
// mapped.
struct DirectoryCase {
  std::string name;
  std::string word;           // echo %PWD%\f
  std::string double_quoted;  // echo "%PWD%\f"
  std::string single_quoted;  // echo '%PWD%\f'
  std::string mid_word;       // echo --file=%PWD%\f
};

inline const std::vector<DirectoryCase>& DirectoryCases() {
  static const std::vector<DirectoryCase> cases = {
      {"plain", "echo '/r/plain'/f", R"(echo "/r/plain/f")",
       "echo '/r/plain/f'", "echo --file='/r/plain'/f"},
      {"x\ntouch pwned\n", "echo '/r/x\ntouch pwned\n'/f",
       "echo \"/r/x\ntouch pwned\n/f\"", "echo '/r/x\ntouch pwned\n/f'",
       "echo --file='/r/x\ntouch pwned\n'/f"},
      {R"-(x"$(touch pwned)")-", R"-(echo '/r/x"$(touch pwned)"'/f)-",
       R"-(echo "/r/x\"\$(touch pwned)\"/f")-",
       R"-(echo '/r/x"$(touch pwned)"/f')-",
       R"-(echo --file='/r/x"$(touch pwned)"'/f)-"},
      {R"(a"b)", R"(echo '/r/a"b'/f)", R"(echo "/r/a\"b/f")",
       R"(echo '/r/a"b/f')", R"(echo --file='/r/a"b'/f)"},
      {"Vortrag 2024;touch pwned;", "echo '/r/Vortrag 2024;touch pwned;'/f",
       R"(echo "/r/Vortrag 2024;touch pwned;/f")",
       "echo '/r/Vortrag 2024;touch pwned;/f'",
       "echo --file='/r/Vortrag 2024;touch pwned;'/f"},
      {"$(touch pwned)&|>`touch pwned`",
       "echo '/r/$(touch pwned)&|>`touch pwned`'/f",
       R"(echo "/r/\$(touch pwned)&|>\`touch pwned\`/f")",
       "echo '/r/$(touch pwned)&|>`touch pwned`/f'",
       "echo --file='/r/$(touch pwned)&|>`touch pwned`'/f"},
      {"a'$(touch pwned)'b", R"(echo '/r/a'\''$(touch pwned)'\''b'/f)",
       R"(echo "/r/a'\$(touch pwned)'b/f")",
       R"(echo '/r/a'\''$(touch pwned)'\''b/f')",
       R"(echo --file='/r/a'\''$(touch pwned)'\''b'/f)"},
      {R"(back\slash)", R"(echo '/r/back\slash'/f)",
       R"(echo "/r/back\\slash/f")", R"(echo '/r/back\slash/f')",
       R"(echo --file='/r/back\slash'/f)"},
      {"*", "echo '/r/*'/f", R"(echo "/r/*/f")", "echo '/r/*/f'",
       "echo --file='/r/*'/f"},
  };
  return cases;
}
