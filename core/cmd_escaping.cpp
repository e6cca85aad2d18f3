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

}  // namespace

bool NeedsEscapingForCmd(std::string_view text) {
  return text.find_first_of("%&|<>()^") != std::string_view::npos;
}

Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted) {
  std::string_view body = line;
  const Text tail = inserted.temp ? RedirectionsOf(*inserted.temp) : Text();
  const bool has_tail = inserted.temp && body.ends_with(tail);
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
  if (has_tail) out += RedirectionsOf(Escaped(*inserted.temp, quoted));
  return out;
}
