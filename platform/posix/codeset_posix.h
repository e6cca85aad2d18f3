// The locale's codeset, which decides the encoding of everything the
// program shows and reads as text: the screen, the plain text of the
// options and of a redirected output, and the keys. In a UTF-8 locale that
// is UTF-8; in any other the codeset's own bytes, converted with iconv, the
// line characters through the terminal's alternate character set.
#pragma once

#include <iconv.h>

#include <string>
#include <string_view>

#include "core/terminal_glyphs.h"

// The codeset of the locale (LC_ALL, LC_CTYPE, LANG), found at the first
// call: a name that says UTF-8 is taken at its word, so a UTF-8 locale
// costs no loading (and a UTF-8 locale that is not installed still means
// a terminal that speaks UTF-8); any other is asked with setlocale() and
// nl_langinfo(CODESET), and the program goes on in the C locale.
struct LocaleCodeset {
  bool utf8 = true;
  std::string name;  // as iconv knows it; "UTF-8" for UTF-8
};
const LocaleCodeset& CodesetOfLocale();

// Whether the locale name |name| ("de_DE.UTF-8", "C.utf8") or the codeset
// name |name| ("UTF-8", "utf8") says UTF-8.
bool NamesUtf8(std::string_view name);

// How a terminal with the alternate character set |line_set| shows each
// byte in |codeset|, which is not UTF-8: the codeset's bytes, the lines
// from |line_set| and the blocks in reverse video.
TerminalGlyphs CodesetTerminalGlyphs(const LocaleCodeset& codeset,
                                     const LineSet& line_set);

// Appends how plain text shows |byte| in the locale's codeset: its glyph
// in UTF-8, or in another codeset its byte there, its base letter or '?'
// (no line set, no reverse video).
void AppendPlainGlyph(std::string& out, unsigned char byte);

// Keys typed in |codeset| as UTF-8 for the key decoder, a stage before it.
// ASCII and the bytes 80h to 9Fh (8-bit controls: 9Bh can begin a key
// string) pass as they are; a character of the codeset becomes its UTF-8
// form, one that is cut at the end of a read waits for the rest, and bytes
// that make no character of the codeset are dropped. In UTF-8 every byte
// passes unchanged.
class KeysInCodeset {
 public:
  explicit KeysInCodeset(const LocaleCodeset& codeset);
  ~KeysInCodeset();
  KeysInCodeset(const KeysInCodeset&) = delete;
  KeysInCodeset& operator=(const KeysInCodeset&) = delete;

  // The UTF-8 form of |bytes|; valid until the next call.
  std::string_view ToUtf8(std::string_view bytes);

 private:
  // Converts |pending_| when it is a whole character.
  void ConvertPending();

  iconv_t converter_ = reinterpret_cast<iconv_t>(-1);
  std::string pending_;
  std::string out_;
};
