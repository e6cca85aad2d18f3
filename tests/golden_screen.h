// Golden screens: the whole expected 80x25 screen of a test, checked in as a
// text file under tests/e2e/screens/, and its comparison with a screen taken
// from the console model or from a terminal. Header-only and free of the
// program's code, so the unit and the end-to-end tests can both use it.
//
// The file format, line by line:
//   1 to 25   the screen rows in UTF-8, one glyph per cell, 80 glyphs each;
//             blanks at the end of a row may be left out
//   26        "--"
//   27 to 51  the colour rows, one character per cell: the foreground colour
//             as a lower-case hex digit ('7' light grey, '3' cyan, '4' red,
//             'a' light green, 'c' light red, 'e' yellow); the background is
//             black throughout
//   52        "--" (optional), then free notes that the reader ignores
// A carriage return before a line end is ignored.
#pragma once

#include <array>
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

inline constexpr int kGoldenRows = 25;
inline constexpr int kGoldenColumns = 80;

struct GoldenScreen {
  // Each row exactly kGoldenColumns code points, padded with blanks.
  std::array<std::u32string, kGoldenRows> glyphs;
  // Each row exactly kGoldenColumns colour characters.
  std::array<std::string, kGoldenRows> colours;
};

// Whether the colour of blank cells is compared. A terminal capture cannot
// always tell the colour of a blank; the console model can.
enum class BlankCells { kCompared, kIgnored };

// The code points of |utf8|; a malformed sequence gives U+FFFD per byte.
inline std::u32string DecodeUtf8(std::string_view utf8) {
  std::u32string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    std::size_t extra = 0;
    char32_t code = lead;
    if (lead >= 0xF0 && lead < 0xF8) {
      extra = 3;
      code = lead & 0x07u;
    } else if (lead >= 0xE0 && lead < 0xF0) {
      extra = 2;
      code = lead & 0x0Fu;
    } else if (lead >= 0xC0 && lead < 0xE0) {
      extra = 1;
      code = lead & 0x1Fu;
    }
    bool valid = (lead < 0x80 || extra > 0) && i + extra < utf8.size();
    for (std::size_t k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0u) == 0x80u;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!valid) {
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    out.push_back(code);
    i += extra + 1;
  }
  return out;
}

// The UTF-8 form of |text|.
inline std::string EncodeUtf8(std::u32string_view text) {
  std::string out;
  for (char32_t c : text) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (c >> 6)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (c >> 12)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (c >> 18)));
      out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// The lines of |text| without their line ends (LF or CR LF). A line end at
// the very end gives no further, empty line.
inline std::vector<std::string> SplitRows(std::string_view text) {
  std::vector<std::string> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    rows.emplace_back(line);
    start = end + 1;
  }
  return rows;
}

// Parses the golden file |content| into |screen|. On a malformed file returns
// false with the reason in |error|.
inline bool ParseGoldenScreen(std::string_view content, GoldenScreen& screen,
                              std::string& error) {
  const std::vector<std::string> lines = SplitRows(content);
  const auto line_number = [](int index) { return std::to_string(index + 1); };
  if (lines.size() < 2 * kGoldenRows + 1) {
    error = "expected at least " + std::to_string(2 * kGoldenRows + 1) +
            " lines, found " + std::to_string(lines.size());
    return false;
  }
  for (int row = 0; row < kGoldenRows; ++row) {
    // Decoded in place: GCC 12 warns falsely of a read past a local
    // std::u32string moved here at -O3.
    std::u32string& glyphs = screen.glyphs[row];
    glyphs = DecodeUtf8(lines[row]);
    if (glyphs.size() > kGoldenColumns) {
      error = "line " + line_number(row) + " is wider than 80 cells";
      return false;
    }
    glyphs.resize(kGoldenColumns, U' ');
  }
  if (lines[kGoldenRows] != "--") {
    error = "line " + line_number(kGoldenRows) + " should be \"--\"";
    return false;
  }
  for (int row = 0; row < kGoldenRows; ++row) {
    const int index = kGoldenRows + 1 + row;
    const std::string& colours = lines[index];
    if (colours.size() != kGoldenColumns ||
        colours.find_first_not_of("0123456789abcdef") != std::string::npos) {
      error =
          "line " + line_number(index) + " should be 80 lower-case hex digits";
      return false;
    }
    screen.colours[row] = colours;
  }
  const std::size_t after = 2 * kGoldenRows + 1;
  if (lines.size() > after && lines[after] != "--") {
    error = "line " + line_number(static_cast<int>(after)) +
            " should be \"--\" or the end of the file";
    return false;
  }
  return true;
}

// Reads and parses the golden file at |path|; see ParseGoldenScreen.
inline bool LoadGoldenScreen(const std::string& path, GoldenScreen& screen,
                             std::string& error) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error = "cannot open " + path;
    return false;
  }
  std::ostringstream content;
  content << file.rdbuf();
  if (!ParseGoldenScreen(content.str(), screen, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

namespace golden_internal {

// One row of a report: the wanted and the found row and a line of carets
// under the cells that differ.
inline void ReportRow(std::string& report, int row, std::string_view want,
                      std::string_view have, const std::string& carets) {
  report += "row " + std::to_string(row + 1) + ":\n";
  report += "  want |" + std::string(want) + "|\n";
  report += "  have |" + std::string(have) + "|\n";
  report +=
      "        " + carets.substr(0, carets.find_last_not_of(' ') + 1) + "\n";
}

inline std::string Row(const std::vector<std::string>& rows, std::size_t i) {
  return i < rows.size() ? rows[i] : std::string();
}

}  // namespace golden_internal

// The rows of |rows| (UTF-8, one glyph per cell) that differ from the golden
// glyphs, as a printable report; empty when the screens agree. Blanks missing
// at the end of a row and missing rows at the end count as blanks; further
// rows must be blank.
inline std::string DiffGlyphs(const GoldenScreen& golden,
                              const std::vector<std::string>& rows) {
  std::string report;
  for (int row = 0; row < kGoldenRows; ++row) {
    std::u32string have = DecodeUtf8(golden_internal::Row(rows, row));
    if (have.size() < kGoldenColumns) have.resize(kGoldenColumns, U' ');
    const std::u32string& want = golden.glyphs[row];
    if (have == want) continue;
    std::string carets;
    for (std::size_t column = 0; column < have.size(); ++column) {
      const bool differs =
          column >= want.size() || have[column] != want[column];
      carets.push_back(differs ? '^' : ' ');
    }
    golden_internal::ReportRow(report, row, EncodeUtf8(want), EncodeUtf8(have),
                               carets);
  }
  for (std::size_t extra = kGoldenRows; extra < rows.size(); ++extra) {
    if (rows[extra].find_first_not_of(' ') != std::string::npos) {
      report += "row " + std::to_string(extra + 1) + " beyond the screen: |" +
                rows[extra] + "|\n";
    }
  }
  return report;
}

// The rows of |colours| (one colour character per cell, as in the file) that
// differ from the golden colours, as a printable report; empty when they
// agree. With BlankCells::kIgnored, cells that are blank in the golden glyphs
// are not compared, and a row may end early.
inline std::string DiffColours(const GoldenScreen& golden,
                               const std::vector<std::string>& colours,
                               BlankCells blanks) {
  std::string report;
  for (int row = 0; row < kGoldenRows; ++row) {
    std::string have = golden_internal::Row(colours, row);
    if (have.size() < kGoldenColumns) have.resize(kGoldenColumns, ' ');
    const std::string& want = golden.colours[row];
    std::string carets;
    bool differs = have.size() != want.size();
    for (std::size_t column = 0; column < have.size(); ++column) {
      const bool compared =
          blanks == BlankCells::kCompared ||
          (column < kGoldenColumns && golden.glyphs[row][column] != U' ');
      const bool cell_differs =
          compared && (column >= want.size() || have[column] != want[column]);
      carets.push_back(cell_differs ? '^' : ' ');
      differs = differs || cell_differs;
    }
    if (!differs) continue;
    golden_internal::ReportRow(report, row, want, have, carets);
    report += "  text |" + EncodeUtf8(golden.glyphs[row]) + "|\n";
  }
  return report;
}
