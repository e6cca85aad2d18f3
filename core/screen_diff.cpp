#include "core/screen_diff.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/cp437.h"
#include "core/utf8.h"

namespace {

constexpr std::string_view kCsi = "\x1b[";

// SGR colour offsets of the PC colours 0 to 7: the PC counts blue, green,
// red as bits 0, 1, 2, the terminal red, green, blue.
constexpr int kSgrColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kBlinkBit = 0x80;

int SgrForeground(int attribute) {
  const int colour = attribute & 0x0F;
  return (colour >= 8 ? 90 : 30) + kSgrColour[colour & 7];
}

int SgrBackground(int attribute) {
  return 40 + kSgrColour[(attribute >> 4) & 7];
}

std::string Sequence(std::string_view parameters, char final_byte) {
  std::string sequence(kCsi);
  sequence += parameters;
  sequence += final_byte;
  return sequence;
}

// A relative move of |count| cells; a count of 1 goes without its number.
std::string RelativeMove(int count, char final_byte) {
  return Sequence(count == 1 ? "" : std::to_string(count), final_byte);
}

std::string AttributeChange(int from, int to) {
  std::string full = "0;" + std::to_string(SgrForeground(to)) + ';' +
                     std::to_string(SgrBackground(to));
  if (to & kBlinkBit) full += ";5";
  if (to & kReverseVideo) full += ";7";
  if (from < 0) return Sequence(full, 'm');
  std::string parts;
  const auto add = [&parts](int code) {
    if (!parts.empty()) parts += ';';
    parts += std::to_string(code);
  };
  if ((from & 0x0F) != (to & 0x0F)) add(SgrForeground(to));
  if ((from & 0x70) != (to & 0x70)) add(SgrBackground(to));
  if ((from & kBlinkBit) != (to & kBlinkBit)) add(to & kBlinkBit ? 5 : 25);
  if ((from & kReverseVideo) != (to & kReverseVideo)) {
    add(to & kReverseVideo ? 7 : 27);
  }
  return Sequence(parts.size() < full.size() ? parts : full, 'm');
}

void SetAttribute(ShownScreen& shown, int attribute, std::string& out) {
  if (shown.attribute == attribute) return;
  out += AttributeChange(shown.attribute, attribute);
  shown.attribute = attribute;
}

void AppendGlyph(const ShownScreen& shown, unsigned char character,
                 std::string& out) {
  if (shown.glyphs == nullptr) {
    AppendUtf8(out, GlyphOf(character));
  } else {
    out += shown.glyphs->bytes[character];
  }
}

// The SGR state in which |cell| is written: its attribute, and reverse
// video where the terminal shows its glyph so.
int FormAttribute(const ShownScreen& shown, const Cell& cell) {
  const bool reverse =
      shown.glyphs != nullptr && shown.glyphs->reverse[cell.character];
  return cell.attribute | (reverse ? kReverseVideo : 0);
}

bool InLineSet(const ShownScreen& shown, const Cell& cell) {
  return shown.glyphs != nullptr && shown.glyphs->in_line_set[cell.character];
}

// Brings the terminal into or out of its line-drawing set.
void UseLineSet(ShownScreen& shown, bool on, std::string& out) {
  if (shown.in_line_set == on) return;
  // Only a table with a line set puts a cell in it.
  out += on ? shown.glyphs->enter_line_set : shown.glyphs->exit_line_set;
  shown.in_line_set = on;
}

// Writes |cell| where the cursor is, in its colours and its set.
void WriteCell(ShownScreen& shown, const Cell& cell, std::string& out) {
  SetAttribute(shown, FormAttribute(shown, cell), out);
  UseLineSet(shown, InLineSet(shown, cell), out);
  AppendGlyph(shown, cell.character, out);
}

// To |row|, |column| of the terminal.
std::string AbsoluteMove(int row, int column) {
  if (row == 1 && column == 1) return Sequence("", 'H');
  if (column == 1) return Sequence(std::to_string(row), 'H');
  return Sequence(std::to_string(row) + ';' + std::to_string(column), 'H');
}

// To |row|, |column| of the screen, where it stands in the terminal.
std::string ScreenMove(const ShownScreen& shown, int row, int column) {
  return AbsoluteMove(row + shown.top, column + shown.left);
}

// Writing the cells between the cursor and |column| again costs their
// glyphs; possible when the terminal surely shows them in the current
// colours. Empty when not possible.
std::string Rewrite(const ConsoleModel& model, const ShownScreen& shown,
                    int column) {
  // Left of the screen there is nothing of the model to write.
  if (shown.cursor_column < 1) return {};
  std::string glyphs;
  for (int c = shown.cursor_column; c < column; ++c) {
    const int i = CellIndex(shown.cursor_row, c);
    const Cell& cell = model.cells[i];
    if (!SurelyShows(shown, model, i) ||
        FormAttribute(shown, cell) != shown.attribute ||
        InLineSet(shown, cell) != shown.in_line_set) {
      return {};
    }
    AppendGlyph(shown, cell.character, glyphs);
  }
  return glyphs;
}

// The shortest bytes that bring the cursor from where the terminal has it
// to |row|, |column| of the screen. Besides the escape sequences, the
// one-byte moves count: CR to column 1 where the screen begins at the
// terminal's edge, BS one column left, and LF one row down where the
// terminal does not add a CR to it. Targets lie within the terminal's rows,
// so LF never scrolls.
std::string CursorMove(const ConsoleModel& model, const ShownScreen& shown,
                       int row, int column) {
  std::string best = ScreenMove(shown, row, column);
  if (shown.cursor_row == 0 || shown.cursor_column == 0) return best;
  const auto consider = [&best](const std::string& candidate) {
    if (candidate.size() < best.size()) best = candidate;
  };
  const int rows = row - shown.cursor_row;
  const int columns = column - shown.cursor_column;

  std::vector<std::string> verticals;
  if (rows > 0) verticals.push_back(RelativeMove(rows, 'B'));
  if (rows < 0) verticals.push_back(RelativeMove(-rows, 'A'));
  if (rows > 0 && shown.bare_line_feed) {
    verticals.emplace_back(static_cast<std::size_t>(rows), '\n');
  }
  if (rows == 0) verticals.emplace_back();

  std::vector<std::string> horizontals;
  if (columns == 0) horizontals.emplace_back();
  if (columns > 0) horizontals.push_back(RelativeMove(columns, 'C'));
  if (columns < 0) {
    horizontals.push_back(RelativeMove(-columns, 'D'));
    horizontals.emplace_back(static_cast<std::size_t>(-columns), '\b');
  }
  if (columns != 0) {
    const int terminal_column = column + shown.left;
    horizontals.push_back(Sequence(
        terminal_column == 1 ? "" : std::to_string(terminal_column), 'G'));
    if (terminal_column == 1) horizontals.emplace_back("\r");
  }
  for (const std::string& vertical : verticals) {
    for (const std::string& horizontal : horizontals) {
      consider(vertical + horizontal);
    }
  }
  if (rows == 0 && columns > 0) {
    const std::string glyphs = Rewrite(model, shown, column);
    if (!glyphs.empty()) consider(glyphs);
  }
  return best;
}

void MoveCursor(const ConsoleModel& model, ShownScreen& shown, int row,
                int column, std::string& out) {
  if (shown.cursor_row == row && shown.cursor_column == column) return;
  out += CursorMove(model, shown, row, column);
  shown.cursor_row = row;
  shown.cursor_column = column;
}

// The terminal's cursor went home: the screen's first cell only where the
// screen stands at the terminal's corner, else a cell outside the screen.
void NoteCursorHome(ShownScreen& shown) {
  const bool on_screen = shown.top == 0 && shown.left == 0;
  shown.cursor_row = on_screen ? 1 : 0;
  shown.cursor_column = on_screen ? 1 : 0;
}

// A rectangle of the terminal: the rows above it and the columns left of
// it, and its size.
struct Area {
  int top = 0;
  int left = 0;
  int rows = 0;
  int columns = 0;
};

Area ScreenArea(const ShownScreen& shown) {
  return {shown.top, shown.left, shown.rows, kScreenColumns};
}

// Writes blanks of |attribute| into columns |first| to |last| of terminal
// row |row|. Where the cursor then is counts as unknown.
void WriteBlanks(ShownScreen& shown, int attribute, int row, int first,
                 int last, std::string& out) {
  if (first > last) return;
  out += AbsoluteMove(row, first);
  SetAttribute(shown, attribute, out);
  UseLineSet(shown, false, out);
  out.append(static_cast<std::size_t>(last - first + 1), ' ');
  shown.cursor_row = 0;
  shown.cursor_column = 0;
}

// Where erasing leaves the terminal's own background, writes blanks of
// |attribute| into every cell of terminal rows |first| to |last| outside
// |area|, so that the terminal's own background shows nowhere.
void BlankAround(ShownScreen& shown, int attribute, const Area& area, int first,
                 int last, std::string& out) {
  if (shown.erase_fills_background) return;
  const int columns = shown.terminal_columns;
  for (int row = std::max(first, 1); row <= std::min(last, shown.terminal_rows);
       ++row) {
    if (row > area.top && row <= area.top + area.rows) {
      WriteBlanks(shown, attribute, row, 1, area.left, out);
      WriteBlanks(shown, attribute, row, area.left + area.columns + 1, columns,
                  out);
    } else {
      WriteBlanks(shown, attribute, row, 1, columns, out);
    }
  }
}

// Erases the whole terminal, beyond the model's 80 by 25, in |attribute|:
// afterwards the screen shows blanks of it, and so does every cell outside
// |area|. Where erasing keeps the terminal's own background, the screen's
// cells count as stale and the rest is written as blanks.
void EraseTerminal(ShownScreen& shown, int attribute, const Area& area,
                   std::string& out) {
  SetAttribute(shown, attribute, out);
  out += "\x1b[H\x1b[2J";
  NoteErased(shown, attribute);
  NoteCursorHome(shown);
  BlankAround(shown, attribute, area, 1, shown.terminal_rows, out);
}

// The model was cleared: the launcher's picture begins, centred.
void ClearTerminal(const ConsoleModel& model, ShownScreen& shown,
                   std::string& out) {
  CentreScreen(shown);
  // The clear touched every cell of the model: all of them are compared.
  EraseTerminal(shown, CurrentAttribute(model), ScreenArea(shown), out);
}

// Nothing is known of what the terminal shows (it was resized, someone
// else drew on it): it is erased whole in the launcher's black, and every
// cell of the model that the erase did not already paint is written.
void RepaintTerminal(ConsoleModel& model, ShownScreen& shown,
                     std::string& out) {
  if (shown.centred) CentreScreen(shown);
  EraseTerminal(shown, kBlackBlank.attribute, ScreenArea(shown), out);
  model.touched.set();
}

// Scrolls rows 1 to 24 of the screen as the model scrolled them. The new
// rows take the colours set at the time, which the model's new rows most
// likely have too.
void ScrollTerminal(const ConsoleModel& model, ShownScreen& shown, int scrolls,
                    std::string& out) {
  const int count = std::min(scrolls, kLastScrollingRow);
  const int attribute = CurrentAttribute(model);
  const int last_row = shown.top + kLastScrollingRow;
  SetAttribute(shown, attribute, out);
  out += Sequence(
      std::to_string(shown.top + 1) + ';' + std::to_string(last_row), 'r');
  out += ScreenMove(shown, kLastScrollingRow, 1);
  out.append(static_cast<std::size_t>(count), '\n');
  out += "\x1b[r";  // also homes the cursor
  NoteCursorHome(shown);
  // The model touched the new rows: where the terminal filled them in its
  // own background, they are written, and so is the margin beside them.
  ScrollShown(shown, count, attribute, !shown.erase_fills_background);
  BlankAround(shown, attribute, ScreenArea(shown), last_row - count + 1,
              last_row, out);
}

void WriteCells(const ConsoleModel& model, ShownScreen& shown,
                std::string& out) {
  for (int row = 1; row <= shown.rows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const int i = CellIndex(row, column);
      if (!MustWrite(model, shown, i)) continue;
      const Cell& cell = model.cells[i];
      MoveCursor(model, shown, row, column, out);
      WriteCell(shown, cell, out);
      shown.cells[i] = cell;
      shown.stale.reset(i);
      // After the last column the cursor waits for a wrap, or has moved
      // on in a wider terminal: where it is counts as unknown.
      shown.cursor_column = column < kScreenColumns ? column + 1 : 0;
      if (shown.cursor_column == 0) shown.cursor_row = 0;
    }
  }
}

// Leaves the terminal's cursor at the model's write position (column 81
// shows as column 80). A write position in column 1 is the start of the
// terminal's line: what others write there next (a shell's prompt) begins
// at the terminal's left edge, which lies left of the screen where the
// screen stands centred (a column of the screen below 1).
void PlaceCursor(const ConsoleModel& model, ShownScreen& shown,
                 std::string& out) {
  const int column = model.column == 1 ? 1 - shown.left
                                       : std::min(model.column, kScreenColumns);
  MoveCursor(model, shown, std::min(model.row, shown.rows), column, out);
}

}  // namespace

void RenderDifference(ConsoleModel& model, ShownScreen& shown,
                      bool place_cursor, std::string& out) {
  if (model.cleared) {
    ClearTerminal(model, shown, out);
  } else if (!shown.known) {
    RepaintTerminal(model, shown, out);
  } else if (model.scrolls > 0) {
    ScrollTerminal(model, shown, model.scrolls, out);
  }
  out.append(static_cast<std::size_t>(model.bells), '\a');
  WriteCells(model, shown, out);
  shown.known = true;
  // Between renders the terminal is in its normal set: whatever else
  // writes to it meets letters as letters.
  UseLineSet(shown, false, out);
  if (place_cursor) PlaceCursor(model, shown, out);
  MarkRendered(model);
}

void RenderSizeNotice(ShownScreen& shown, std::string& out) {
  const int columns = shown.terminal_columns;
  // Code page 437, like every text of the program.
  const std::string notice =
      "Fenster zu klein: " + std::to_string(kLeastColumns) + 'x' +
      std::to_string(kLeastRows) + " Zeichen n\x94tig, jetzt " +
      std::to_string(columns) + 'x' + std::to_string(shown.terminal_rows);
  shown.attribute = -1;
  EraseTerminal(shown, kBlackBlank.attribute, Area{}, out);
  if (shown.cursor_row == 0) out += AbsoluteMove(1, 1);
  const std::size_t fits = static_cast<std::size_t>(std::max(columns, 1));
  // Letters, digits and an umlaut: none of them in the line-drawing set.
  for (std::size_t i = 0; i < notice.size() && i < fits; ++i) {
    AppendGlyph(shown, static_cast<unsigned char>(notice[i]), out);
  }
  ForgetShown(shown);
}

void RenderClipped(const ConsoleModel& model, bool place_cursor,
                   ShownScreen& shown, std::string& out) {
  const int last_row = std::clamp(shown.terminal_rows, 1, kScreenRows);
  const int last_column = std::clamp(shown.terminal_columns, 1, kScreenColumns);
  shown.attribute = -1;
  EraseTerminal(shown, kBlackBlank.attribute, Area{0, 0, last_row, last_column},
                out);
  for (int row = 1; row <= last_row; ++row) {
    out += AbsoluteMove(row, 1);
    for (int column = 1; column <= last_column; ++column) {
      WriteCell(shown, CellAt(model, row, column), out);
    }
  }
  UseLineSet(shown, false, out);
  if (place_cursor) {
    out += AbsoluteMove(std::min(model.row, last_row),
                        std::min(model.column, last_column));
  }
  ForgetShown(shown);
}
