#include "platform/posix/codeset_posix.h"

#include <langinfo.h>
#include <locale.h>
#include <stdlib.h>

#include <array>
#include <cerrno>
#include <cstddef>
#include <optional>

#include "core/cp437.h"
#include "core/text.h"
#include "core/utf8.h"

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);

// A longer cut character is no character of any codeset.
constexpr std::size_t kLongestCharacter = 8;

LocaleCodeset FindCodeset() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = getenv(variable);
    if (value != nullptr && *value != '\0') {
      name = value;
      break;
    }
  }
  if (name != nullptr && NamesUtf8(name)) return {true, "UTF-8"};
  LocaleCodeset codeset;
  if (setlocale(LC_CTYPE, "") != nullptr) {
    codeset.name = nl_langinfo(CODESET);
  }
  // The program's own byte rules (what a letter is) stay those of the C
  // locale; only the codeset was wanted.
  setlocale(LC_CTYPE, "C");
  if (codeset.name.empty()) codeset.name = nl_langinfo(CODESET);
  codeset.utf8 = NamesUtf8(codeset.name);
  return codeset;
}

// Runs |converter| over |in| whole; the converted bytes, or nothing when
// |in| holds no whole characters of the source codeset. The converter's
// state is reset before and after.
std::optional<std::string> Convert(iconv_t converter, std::string_view in,
                                   bool* cut = nullptr) {
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  std::string source(in);
  char* in_bytes = source.data();
  std::size_t in_left = source.size();
  char buffer[32];
  char* out_bytes = buffer;
  std::size_t out_left = sizeof buffer;
  const std::size_t result =
      iconv(converter, &in_bytes, &in_left, &out_bytes, &out_left);
  const int error = errno;
  iconv(converter, nullptr, nullptr, nullptr, nullptr);
  if (cut != nullptr)
    *cut = result == static_cast<std::size_t>(-1) && error == EINVAL;
  if (result == static_cast<std::size_t>(-1) || in_left != 0) {
    return std::nullopt;
  }
  return std::string(buffer, static_cast<std::size_t>(out_bytes - buffer));
}

// The codeset's one byte for each glyph of code page 437, where it has one.
std::array<std::optional<unsigned char>, 256> OwnBytes(
    const LocaleCodeset& codeset) {
  std::array<std::optional<unsigned char>, 256> own{};
  const iconv_t converter = iconv_open(codeset.name.c_str(), "UTF-8");
  if (converter == kNoConverter) {
    // A codeset iconv does not know: ASCII is all that is sure.
    for (int byte = 0x20; byte < 0x7F; ++byte) {
      own[byte] = static_cast<unsigned char>(byte);
    }
    return own;
  }
  for (int byte = 0; byte < 256; ++byte) {
    std::string glyph;
    AppendUtf8(glyph, GlyphOf(static_cast<unsigned char>(byte)));
    const std::optional<std::string> converted = Convert(converter, glyph);
    // One byte is one cell; a character of several bytes may take two.
    if (converted && converted->size() == 1) {
      own[byte] = static_cast<unsigned char>((*converted)[0]);
    }
  }
  iconv_close(converter);
  return own;
}

}  // namespace

const LocaleCodeset& CodesetOfLocale() {
  static const LocaleCodeset codeset = FindCodeset();
  return codeset;
}

bool NamesUtf8(std::string_view name) {
  // The codeset part of a locale name: after the '.', before a '@'.
  if (const std::size_t dot = name.find('.'); dot != std::string_view::npos) {
    name.remove_prefix(dot + 1);
  }
  name = name.substr(0, name.find('@'));
  // Not with tolower(): its tables are pages the program would
  // keep for the rest of its run.
  std::string bare;
  for (const char c : name) {
    if (c != '-' && c != '_') bare.push_back(AsciiLower(c));
  }
  return bare == "utf8";
}

TerminalGlyphs CodesetTerminalGlyphs(const LocaleCodeset& codeset,
                                     const LineSet& line_set) {
  return CodesetGlyphs(OwnBytes(codeset), line_set, /*reverse_blocks=*/true);
}

void AppendPlainGlyph(std::string& out, unsigned char byte) {
  const LocaleCodeset& codeset = CodesetOfLocale();
  if (codeset.utf8) {
    AppendUtf8(out, GlyphOf(byte));
    return;
  }
  static const TerminalGlyphs glyphs =
      CodesetGlyphs(OwnBytes(codeset), LineSet{}, /*reverse_blocks=*/false);
  out += glyphs.bytes[byte];
}

KeysInCodeset::KeysInCodeset(const LocaleCodeset& codeset) {
  if (!codeset.utf8) converter_ = iconv_open("UTF-8", codeset.name.c_str());
}

KeysInCodeset::~KeysInCodeset() {
  if (converter_ != kNoConverter) iconv_close(converter_);
}

std::string_view KeysInCodeset::ToUtf8(std::string_view bytes) {
  if (converter_ == kNoConverter) return bytes;
  out_.clear();
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (pending_.empty() && byte < 0xA0) {
      out_.push_back(c);
    } else if (byte < 0x20) {
      // A control ends a character cut short: no character.
      pending_.clear();
      out_.push_back(c);
    } else {
      pending_.push_back(c);
      ConvertPending();
    }
  }
  return out_;
}

void KeysInCodeset::ConvertPending() {
  bool cut = false;
  if (const std::optional<std::string> converted =
          Convert(converter_, pending_, &cut)) {
    out_ += *converted;
    pending_.clear();
  } else if (!cut || pending_.size() >= kLongestCharacter) {
    pending_.clear();
  }
}
