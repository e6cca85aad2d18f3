// Turns what the terminal shows into what the console model holds, with as
// few bytes as possible: cursor moves, colours and UTF-8 glyphs of the cells
// that changed. Pure code; the POSIX terminal writes the result at once.
#pragma once

#include <array>
#include <bitset>
#include <string>

#include "core/console_model.h"

// What the terminal is believed to show.
struct ShownScreen {
  std::array<Cell, kScreenCells> cells{};
  // Cells whose content on the terminal is unknown (a started command may
  // have drawn there): written again as soon as the program touches them.
  std::bitset<kScreenCells> stale;
  bool known = false;      // false: nothing is known, the next render paints all
  int cursor_row = 0;      // terminal cursor, 0 when unknown
  int cursor_column = 0;
  int attribute = -1;      // last SGR state sent, -1 when unknown
  // Whether LF only moves the cursor down (the terminal adds no CR to it),
  // so that it can serve as the shortest move one row down.
  bool bare_line_feed = false;
  // Whether erasing and scrolling fill the new blanks with the current
  // background. Where they do not (GNU screen), the terminal's own
  // background shows there, so the renderer writes those blanks itself.
  bool erase_fills_background = true;
};

// Appends to |out| the bytes that bring the terminal from |shown| to |model|,
// updates |shown| accordingly and clears the model's touched cells, clear
// flag, scroll count and bells. A cleared model clears the whole terminal;
// scrolls are sent as real scrolls of rows 1 to 24; bells as BEL. An unknown
// |shown| repaints every cell. A cell is written when the model touched it
// and the terminal shows something else, or may (stale). With |place_cursor|
// the cursor is left at the model's write position (column 81 shows as
// column 80). No byte of a cell reaches the terminal as a control character,
// and the last cell is written without scrolling the terminal.
void RenderDifference(ConsoleModel& model, ShownScreen& shown,
                      bool place_cursor, std::string& out);

// Rows 1 to 24 of the terminal have scrolled up by |count| (at most 24):
// the cells of |shown| move with them, the new rows are blanks of
// |attribute|, and stale where |new_rows_stale| says that the terminal may
// show them otherwise.
void ScrollShown(ShownScreen& shown, int count, int attribute,
                 bool new_rows_stale);

// Forgets everything about the terminal: the next render paints every cell
// and sends colours and cursor moves anew (after a resize, a stop, or the
// size notice).
void ForgetShown(ShownScreen& shown);

// The one line shown while the terminal is smaller than the screen: the
// terminal cleared in its own colours and the line at its top left, cut to
// |columns|. |shown| is forgotten, so the screen is painted whole once the
// terminal is large enough again.
void RenderSizeNotice(int columns, int rows, ShownScreen& shown,
                      std::string& out);

// For the last screen in a terminal smaller than the screen: the terminal
// cleared, every cell of the model that fits in |columns| by |rows| written,
// and with |place_cursor| the cursor at the write position where it fits.
// |shown| is forgotten.
void RenderClipped(const ConsoleModel& model, int columns, int rows,
                   bool place_cursor, ShownScreen& shown, std::string& out);

// Marks every cell as possibly overwritten by someone else (at the start, and
// after a started command): the terminal keeps its content, but cells the
// program writes later are always sent. The cursor and the colours of the
// terminal count as unknown; |shown| counts as known, so no full repaint
// follows.
void MarkShownStale(ShownScreen& shown);
