#include "core/cmd_escaping.h"

#include <string>

namespace {

constexpr std::string_view kSpecialOutsideQuotes = "&|<>()^";

Text Escaped(std::string_view text, bool quoted) {
  Text out;
  for (const char c : text) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (!quoted && kSpecialOutsideQuotes.find(c) != std::string_view::npos) {
      out += '^';
    }
    out += c;
  }
  return out;
}

// The redirections that end every batch line, for the TEMP value |temp|.
std::string Redirections(std::string_view temp) {
  std::string tail = " >";
  tail += temp;
  tail += "\\~OUT.TXT 2>";
  tail += temp;
  tail += "\\~ERR.TXT";
  return tail;
}

}  // namespace

bool NeedsEscapingForCmd(std::string_view text) {
  return text.find_first_of("%&|<>()^") != std::string_view::npos;
}

Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted) {
  std::string_view body = line;
  const std::string tail = Redirections(inserted.temp);
  const bool has_tail = body.ends_with(tail);
  if (has_tail) body.remove_suffix(tail.size());

  const std::string_view directory = inserted.directory;
  Text out;
  bool quoted = false;
  std::size_t i = 0;
  while (i < body.size()) {
    if (!directory.empty() && body.substr(i).starts_with(directory)) {
      out += Escaped(directory, quoted);
      i += directory.size();
      continue;
    }
    const char c = body[i];
    out += c;
    ++i;
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '^' && !quoted && i < body.size()) {
      out += body[i];  // escaped by the author: neither quote nor special
      ++i;
    }
  }
  if (has_tail) {
    const Text temp = Escaped(inserted.temp, quoted);
    out += Redirections(temp);
  }
  return out;
}
