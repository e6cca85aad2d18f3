// Reading the console model in tests: the bytes of a row, a line end on its
// own, and code page 437 text in the UTF-8 that a terminal shows. Header-only
// on top of the core's console model and code page, for the unit tests and
// the fuzz targets.
#pragma once

#include <string>
#include <string_view>

#include "core/console_model.h"
#include "core/cp437.h"
#include "core/utf8.h"

// The 80 character bytes of |row|.
inline std::string RowText(const ConsoleModel& console, int row) {
  std::string text;
  text.reserve(kScreenColumns);
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(CellAt(console, row, column).character));
  }
  return text;
}

// Column 1 of the next row, or the scrolling area moved up one line on row
// 24: the line end of WriteLine with no text before it.
inline void LineEnd(ConsoleModel& console) { WriteLine(console, {}); }

// The UTF-8 text that shows the code page 437 bytes of |text| as glyphs.
inline std::string Utf8FromCp437(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    AppendUtf8(out, GlyphOf(static_cast<unsigned char>(c)));
  }
  return out;
}
