/*
 * Converts code page 437 text for cmd by way of UTF-16, since Windows converts only between UTF-16
 * and a code page. Just the runs of bytes from 80h up make that trip; ASCII is copied.
 * SpelledForCommand uses the conversion purely as a test and returns the code page 437 text, not
 * the converted bytes.
 */
#include "platform/windows/code_page_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/wide_text.h"

namespace {

constexpr unsigned kCodePage437 = 437;

bool IsAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// |wide| in |code_page|, each character it lacks as '?'; nothing when the
// system does not know the code page.
std::optional<CodePageText> Converted(const std::wstring& wide,
                                      unsigned code_page) {
  // UTF-8 and the like hold every character and take neither the flag nor
  // a default character.
  const bool takes_default = code_page != CP_UTF8 && code_page != 54936;
  // Without this flag Windows may put a similar letter in place of a missing one and leave
  // used_default FALSE, so the loss would go unnoticed.
  const DWORD flags = takes_default ? WC_NO_BEST_FIT_CHARS : 0;
  const char kDefault[] = "?";
  BOOL used_default = FALSE;
  const auto convert = [&](char* out, int size) {
    return WideCharToMultiByte(code_page, flags, wide.data(),
                               static_cast<int>(wide.size()), out, size,
                               takes_default ? kDefault : nullptr,
                               takes_default ? &used_default : nullptr);
  };
  const int size = convert(nullptr, 0);
  // The measuring call gives 0 only on failure here, because InCodePage never passes an empty run.
  if (size <= 0) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (convert(bytes.data(), size) != size) return std::nullopt;
  return CodePageText{std::move(bytes), used_default == FALSE};
}

}  // namespace

unsigned CommandCodePage() {
  const UINT console = GetConsoleOutputCP();
  return console != 0 ? console : GetOEMCP();
}

CodePageText InCodePage(const Text& text, unsigned code_page) {
  if (code_page == kCodePage437) return {text, true};
  CodePageText result;
  result.bytes.reserve(text.size());
  const std::string_view rest = text;
  for (std::size_t i = 0; i < rest.size();) {
    if (IsAscii(rest[i])) {
      result.bytes += rest[i++];
      continue;
    }
    std::size_t end = i;
    while (end < rest.size() && !IsAscii(rest[end])) ++end;
    // For the bytes 4Dh 81h 6Ch, i is 1 and end is 2, so only 81h (ü) is converted: code page 1252
    // makes it FCh.
    const std::string_view run = rest.substr(i, end - i);
    const std::optional<CodePageText> converted =
        Converted(WideFromCp437(run), code_page);
    result.bytes += converted ? converted->bytes : Text(run);
    result.whole = result.whole && converted && converted->whole;
    i = end;
  }
  return result;
}

std::optional<Text> SpelledForCommand(std::wstring_view wide) {
  std::optional<Text> text = Cp437FromWide(wide);
  if (text && !InCodePage(*text, CommandCodePage()).whole) text.reset();
  return text;
}
