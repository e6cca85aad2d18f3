/*
 * Rewrites a batch line so that cmd takes the inserted directory and TEMP path as text, not
 * syntax. The trailing redirections are cut off, the reader splits the rest into pieces, and
 * directory pieces are escaped by their quoting. The redirections are then written anew behind
 * them.
 */
#include "core/cmd_escaping.h"

#include <string>

#include "core/cmd_reader.h"

namespace {

constexpr std::string_view kSpecialOutsideQuotes = "&|<>()^";

Text WithPercentDoubled(std::string_view text) {
  Text out;
  for (const char c : text) {
    out += c;
    if (c == '%') out += '%';
  }
  return out;
}

// Percent signs are doubled in either case, since cmd expands them inside quotes too; a caret
// there would stay in the text. So a&b%c becomes a^&b%%c outside quotes and a&b%%c inside.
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

// The trailing redirections with |temp|, behind a line whose quotes are
// open at its end when |quoted|.
Text Redirections(std::string_view temp, bool quoted) {
  if (quoted) {
    // Inside the entry's open quote the redirections are plain text,
    // as they would be on DOS; only the percent signs count there.
    return RedirectionsOf(WithPercentDoubled(temp));
  }
  if (TempNeedsQuotingForCmd(temp)) {
    const Text doubled = WithPercentDoubled(temp);
    return " >\"" + doubled + kOutputFileName + "\" 2>\"" + doubled +
           kErrorFileName + "\"";
  }
  return RedirectionsOf(temp);
}

}  // namespace

Text BatchLineForCmd(std::string_view line, const InsertedTexts& inserted) {
  if (!StartEscapesForCmd(inserted.directory, inserted.temp)) {
    return Text(line);
  }
  return EscapeInsertedTextsForCmd(line, inserted);
}

Text EscapeInsertedTextsForCmd(std::string_view line,
                               const InsertedTexts& inserted) {
  std::string_view body = line;
  const Text tail = inserted.temp ? RedirectionsOf(*inserted.temp) : Text();
  // The tail is compared with TEMP unescaped, so the line must come here before any escaping.
  const bool has_tail = inserted.temp && body.ends_with(tail);
  if (has_tail) body.remove_suffix(tail.size());

  std::optional<std::string_view> temp;
  if (has_tail) temp = *inserted.temp;
  const CmdReading reading =
      ReadCmdLine(body, {inserted.directory, inserted.directory, temp, true});
  Text out;
  for (const CmdPiece& piece : reading.pieces) {
    switch (piece.kind) {
      case CmdPieceKind::kUnit:
        out += Escaped(inserted.directory, piece.quoted);
        break;
      case CmdPieceKind::kKeptPercent:
        out += "%%";
        break;
      default:
        out += body.substr(piece.begin, piece.end - piece.begin);
        break;
    }
  }
  // Comes last because only the reading of the whole body tells whether a quote is still open.
  if (has_tail) out += Redirections(*temp, reading.quoted_at_end);
  return out;
}

// True with at most one percent sign: without any, both searches give npos; "100%" passes, "%a%"
// does not.
bool CmdLineKeepsPath(std::wstring_view path) {
  return path.find(L'%') == path.rfind(L'%');
}
