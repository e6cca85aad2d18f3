// Console operations in arbitrary order with renders in between. The bytes
// the renderer sends go through a small terminal of the kind it writes for
// (80 columns by 25 rows or 24, or larger, in UTF-8 or in ASCII with a
// line-drawing set); after each render that terminal must show what the
// model holds where the screen stands, wherever the renderer believes it
// knows the terminal's content, and outside the screen it writes blanks
// only.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <source_location>
#include <string>
#include <vector>

#include "core/console_model.h"
#include "core/cp437.h"
#include "core/screen_diff.h"
#include "core/terminal_glyphs.h"
#include "tests/console_text.h"
#include "tests/fuzz/check.h"

namespace {

struct TerminalCell {
  char32_t glyph = U'?';
  int attribute = -1;  // with kReverseVideo
  bool line_set = false;
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

// The subset of an xterm-like terminal the renderer relies on. Whatever the
// renderer must not rely on (colours after a reset, the cursor in the
// deferred wrap) aborts or shows as a wrong cell.
struct Terminal {
  int columns = kScreenColumns;
  int rows = kScreenRows;
  std::vector<TerminalCell> cells =
      std::vector<TerminalCell>(kScreenCells, TerminalCell{});
  // Where the renderer places the screen, for the render being fed.
  int screen_top = 0;
  int screen_left = 0;
  int screen_rows = kScreenRows;
  int row = 1;
  int column = 1;
  bool wrap_pending = false;
  int foreground = -1;  // PC colour 0-15, -1 unknown
  int background = -1;  // PC colour 0-7, -1 unknown
  int blink = -1;
  int reverse = -1;
  int top = 1;
  int bottom = kScreenRows;
  bool bare_line_feed = false;
  bool line_set = false;
  int bells = 0;

  TerminalCell& At(int r, int c) {
    return cells[static_cast<std::size_t>((r - 1) * columns + (c - 1))];
  }

  bool OnScreen(int r, int c) const {
    return r > screen_top && r <= screen_top + screen_rows && c > screen_left &&
           c <= screen_left + kScreenColumns;
  }

  int Attribute() const {
    if (foreground < 0 || background < 0 || blink < 0 || reverse < 0) {
      return -1;
    }
    return foreground | (background << 4) | (blink ? 0x80 : 0) |
           (reverse ? kReverseVideo : 0);
  }
};

// SGR counts red as 1 and blue as 4, the PC the other way round: 31 becomes 4, 34 becomes 1.
constexpr int kPcColourOfSgr[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void ScrollRegion(Terminal& t) {
  for (int r = t.top; r < t.bottom; ++r) {
    for (int c = 1; c <= t.columns; ++c) t.At(r, c) = t.At(r + 1, c);
  }
  for (int c = 1; c <= t.columns; ++c) {
    t.At(t.bottom, c) = TerminalCell{U' ', t.Attribute()};
  }
}

void Sgr(Terminal& t, const std::vector<int>& parameters) {
  for (const int p : parameters) {
    if (p == 0) {
      // The user's default colours, which may be anything; no blink.
      t.foreground = t.background = -1;
      t.blink = 0;
      t.reverse = 0;
    } else if (p == 7 || p == 27) {
      t.reverse = p == 7 ? 1 : 0;
    } else if (p >= 30 && p <= 37) {
      t.foreground = kPcColourOfSgr[p - 30];
    } else if (p >= 90 && p <= 97) {
      t.foreground = kPcColourOfSgr[p - 90] + 8;
    } else if (p >= 40 && p <= 47) {
      t.background = kPcColourOfSgr[p - 40];
    } else if (p == 5) {
      t.blink = 1;
    } else if (p == 25) {
      t.blink = 0;
    } else {
      Check(false);  // a code the renderer does not send
    }
  }
}

// Moves that start from where the cursor is: wrong after the deferred wrap.
void RelativeMove(const Terminal& t) { Check(!t.wrap_pending); }

void Csi(Terminal& t, const std::string& raw, char final_byte) {
  std::vector<int> parameters;
  bool given = false;
  int value = 0;
  for (const char c : raw) {
    if (c == ';') {
      parameters.push_back(given ? value : -1);
      given = false;
      value = 0;
    } else {
      Check(c >= '0' && c <= '9');
      given = true;
      value = value * 10 + (c - '0');
      Check(value < 100000);
    }
  }
  parameters.push_back(given ? value : -1);
  const auto at = [&](std::size_t i, int fallback) {
    return i < parameters.size() && parameters[i] > 0 ? parameters[i]
                                                      : fallback;
  };
  const auto clamp = [](int v, int high) {
    return std::max(1, std::min(v, high));
  };
  switch (final_byte) {
    case 'H':
      // Never below the terminal's last row or beyond its last column.
      Check(at(0, 1) <= t.rows && at(1, 1) <= t.columns);
      t.row = clamp(at(0, 1), t.rows);
      t.column = clamp(at(1, 1), t.columns);
      break;
    case 'A':
      RelativeMove(t);
      t.row = clamp(t.row - at(0, 1), t.rows);
      break;
    case 'B':
      RelativeMove(t);
      Check(t.row + at(0, 1) <= t.rows);
      t.row = clamp(t.row + at(0, 1), t.rows);
      break;
    case 'C':
      RelativeMove(t);
      t.column = clamp(t.column + at(0, 1), t.columns);
      break;
    case 'D':
      RelativeMove(t);
      t.column = clamp(t.column - at(0, 1), t.columns);
      break;
    case 'G':
      RelativeMove(t);
      t.column = clamp(at(0, 1), t.columns);
      break;
    case 'J':
      Check(raw == "2");
      std::fill(t.cells.begin(), t.cells.end(),
                TerminalCell{U' ', t.Attribute()});
      break;
    case 'm': {
      std::vector<int> codes;
      for (const int p : parameters) codes.push_back(p < 0 ? 0 : p);
      Sgr(t, codes);
      break;
    }
    case 'r':
      t.top = at(0, 1);
      t.bottom = at(1, t.rows);
      Check(t.top < t.bottom && t.bottom <= t.rows);
      t.row = 1;
      t.column = 1;
      break;
    default:
      Check(false);  // a sequence the renderer does not send
  }
  t.wrap_pending = false;
}

void PutGlyph(Terminal& t, char32_t glyph) {
  // Cells must never reach the terminal as control characters.
  Check(glyph >= 0x20 && !(glyph >= 0x7F && glyph <= 0x9F));
  // Writing here would wrap, and on the last row scroll.
  Check(!t.wrap_pending);
  // Around the screen nothing but blanks.
  Check(t.OnScreen(t.row, t.column) || glyph == U' ');
  t.At(t.row, t.column) = TerminalCell{glyph, t.Attribute(), t.line_set};
  if (t.column == t.columns) {
    t.wrap_pending = true;
  } else {
    ++t.column;
  }
}

void Feed(Terminal& t, const std::string& out) {
  std::size_t i = 0;
  while (i < out.size()) {
    const auto byte = static_cast<unsigned char>(out[i]);
    if (byte == 0x1B && i + 2 < out.size() && out[i + 1] == '(') {
      Check(out[i + 2] == '0' || out[i + 2] == 'B');
      t.line_set = out[i + 2] == '0';
      i += 3;
    } else if (byte == 0x1B) {
      Check(i + 1 < out.size() && out[i + 1] == '[');
      std::size_t end = i + 2;
      while (end < out.size() &&
             (out[end] == ';' || (out[end] >= '0' && out[end] <= '9'))) {
        ++end;
      }
      Check(end < out.size());
      Csi(t, out.substr(i + 2, end - i - 2), out[end]);
      i = end + 1;
    } else if (byte == '\n') {
      RelativeMove(t);
      if (t.row == t.bottom) {
        ScrollRegion(t);
      } else if (t.row < t.rows) {
        ++t.row;
      }
      if (!t.bare_line_feed) t.column = 1;
      ++i;
    } else if (byte == '\r') {
      RelativeMove(t);
      t.column = 1;
      ++i;
    } else if (byte == '\b') {
      RelativeMove(t);
      if (t.column > 1) --t.column;
      ++i;
    } else if (byte == '\a') {
      ++t.bells;
      ++i;
    } else {
      // Bytes below 32 other than the ones above are never sent.
      Check(byte >= 0x20);
      std::size_t length = 1;
      char32_t glyph = byte;
      if (byte >= 0xF0) {
        length = 4;
        glyph = byte & 0x07;
      } else if (byte >= 0xE0) {
        length = 3;
        glyph = byte & 0x0F;
      } else if (byte >= 0xC0) {
        length = 2;
        glyph = byte & 0x1F;
      } else {
        Check(byte < 0x80);
      }
      Check(i + length <= out.size());
      for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(out[i + k]);
        Check((next & 0xC0) == 0x80);
        glyph = (glyph << 6) | (next & 0x3F);
      }
      PutGlyph(t, glyph);
      i += length;
    }
  }
}

// Someone else wrote to the terminal: unknown content, cursor and colours.
void Scribble(Terminal& t, FuzzedDataProvider& provider) {
  const auto glyph =
      static_cast<char32_t>(provider.ConsumeIntegralInRange<int>(0x21, 0x7E));
  const int attribute = provider.ConsumeIntegral<std::uint8_t>();
  for (TerminalCell& cell : t.cells) cell = TerminalCell{glyph, attribute};
  t.row = provider.ConsumeIntegralInRange<int>(1, t.rows);
  t.column = provider.ConsumeIntegralInRange<int>(1, t.columns);
  t.wrap_pending = t.column == t.columns && provider.ConsumeBool();
  t.foreground = provider.ConsumeIntegralInRange<int>(-1, 15);
  t.background = provider.ConsumeIntegralInRange<int>(-1, 7);
  t.blink = provider.ConsumeIntegralInRange<int>(-1, 1);
  t.reverse = provider.ConsumeIntegralInRange<int>(-1, 1);
}

// How the terminal shows |cell| with the glyphs of |shown|.
TerminalCell ShownCell(const ShownScreen& shown, const Cell& cell) {
  if (shown.glyphs == nullptr) {
    return {GlyphOf(cell.character), cell.attribute, false};
  }
  const TerminalGlyphs& glyphs = *shown.glyphs;
  return {static_cast<unsigned char>(glyphs.bytes[cell.character][0]),
          cell.attribute | (glyphs.reverse[cell.character] ? kReverseVideo : 0),
          glyphs.in_line_set[cell.character]};
}

// The glyphs of the C locale with xterm's line set.
const TerminalGlyphs& AsciiGlyphs() {
  static const TerminalGlyphs glyphs = [] {
    std::array<std::optional<unsigned char>, 256> ascii{};
    for (int byte = 0x20; byte < 0x7F; ++byte) {
      ascii[byte] = static_cast<unsigned char>(byte);
    }
    const LineSet xterm = {"jjkkllmmnnqqttuuvvwwxxaaff", "\x1b(0", "\x1b(B",
                           ""};
    return CodesetGlyphs(ascii, xterm, /*reverse_blocks=*/true);
  }();
  return glyphs;
}

void CheckPosition(const ConsoleModel& model) {
  Check(model.row >= 1 && model.row <= kScreenRows);
  // The column may stand one past the right edge; Render then expects the terminal's cursor in the
  // last column.
  Check(model.column >= 1 && model.column <= kScreenColumns + 1);
  Check(model.foreground >= 0 && model.foreground <= 31);
  Check(model.background >= 0 && model.background <= 15);
}

void Render(ConsoleModel& model, ShownScreen& shown, Terminal& terminal,
            bool place_cursor, bool render_again) {
  const int bells = model.bells;
  const int bells_before = terminal.bells;
  std::string out;
  RenderDifference(model, shown, place_cursor, out);
  terminal.screen_top = shown.top;
  terminal.screen_left = shown.left;
  terminal.screen_rows = shown.rows;
  Feed(terminal, out);
  Check(terminal.bells - bells_before == bells);
  Check(model.touched.none() && !model.cleared && model.scrolls == 0 &&
        model.bells == 0);
  Check(shown.known);
  // Between renders the terminal is in its normal set.
  Check(!terminal.line_set);
  for (int i = 0; i < shown.rows * kScreenColumns; ++i) {
    if (shown.stale[i]) continue;
    const Cell& cell = model.cells[i];
    Check(shown.cells[i] == cell);
    Check(terminal.At(i / kScreenColumns + 1 + shown.top,
                      i % kScreenColumns + 1 + shown.left) ==
          ShownCell(shown, cell));
  }
  if (place_cursor) {
    Check(!terminal.wrap_pending);
    Check(terminal.row == std::min(model.row, shown.rows) + shown.top);
    // Column 1 is the terminal's first, where a shell's line begins.
    Check(terminal.column ==
          (model.column == 1
               ? 1
               : std::min(model.column, kScreenColumns) + shown.left));
  }
  if (shown.attribute >= 0) Check(shown.attribute == terminal.Attribute());
  if (render_again) {
    std::string again;
    RenderDifference(model, shown, place_cursor, again);
    Check(again.empty());
  }
}

// Nothing stands for an argument left out. The callers' ranges reach past both ends of the screen,
// so out-of-range values are tried too.
std::optional<int> MaybeInt(FuzzedDataProvider& provider, int low, int high) {
  if (!provider.ConsumeBool()) return std::nullopt;
  return provider.ConsumeIntegralInRange<int>(low, high);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  FuzzedDataProvider provider(data, size);
  ConsoleModel model;
  ShownScreen shown;
  Terminal terminal;
  shown.bare_line_feed = terminal.bare_line_feed = provider.ConsumeBool();
  if (provider.ConsumeBool()) terminal.rows = kLeastRows;
  if (provider.ConsumeBool()) {  // a projector's full-screen terminal
    terminal.columns = provider.ConsumeIntegralInRange<int>(80, 130);
    terminal.rows = provider.ConsumeIntegralInRange<int>(24, 45);
  }
  terminal.cells.assign(
      static_cast<std::size_t>(terminal.columns * terminal.rows),
      TerminalCell{});
  SetTerminalSize(shown, terminal.columns, terminal.rows);
  terminal.bottom = terminal.rows;
  if (provider.ConsumeBool()) shown.glyphs = &AsciiGlyphs();
  if (provider.ConsumeBool()) Scribble(terminal, provider);

  while (provider.remaining_bytes() > 0) {
    switch (provider.ConsumeIntegralInRange<int>(0, 13)) {
      case 0: {
        const std::optional<int> foreground = MaybeInt(provider, -3, 40);
        SetColor(model, foreground, MaybeInt(provider, -3, 20));
        break;
      }
      case 1: {
        const std::optional<int> row = MaybeInt(provider, -3, 30);
        LocateCursor(model, row, MaybeInt(provider, -3, 90));
        break;
      }
      case 2:
        WriteText(model, provider.ConsumeRandomLengthString(200));
        break;
      case 3:
        WriteLine(model, provider.ConsumeRandomLengthString(200));
        break;
      case 4:
        TabTo(model, provider.ConsumeIntegral<std::int16_t>());
        break;
      case 5:
        WriteNumberLine(model, provider.ConsumeIntegral<std::int16_t>());
        break;
      case 6:
        LineEnd(model);
        break;
      case 7:
        WriteTeletype(model, provider.ConsumeRandomLengthString(200));
        break;
      case 8:
        ClearScreen(model);
        break;
      case 9:
        MarkShownStale(shown);
        Scribble(terminal, provider);
        break;
      case 10: {
        const bool place_cursor = provider.ConsumeBool();
        Render(model, shown, terminal, place_cursor, provider.ConsumeBool());
        break;
      }
      case 11: {
        const int row = provider.ConsumeIntegralInRange<int>(-2, 30);
        TakeStartPosition(model, row,
                          provider.ConsumeIntegralInRange<int>(-2, 90));
        break;
      }
      case 12: {
        const int row = provider.ConsumeIntegralInRange<int>(-2, 30);
        TakePositionAfterCommand(model, row,
                                 provider.ConsumeIntegralInRange<int>(-2, 90));
        break;
      }
      case 13:
        model.transcript.clear();
        break;
    }
    CheckPosition(model);
  }
  Render(model, shown, terminal, /*place_cursor=*/true, /*render_again=*/true);
  return 0;
}
