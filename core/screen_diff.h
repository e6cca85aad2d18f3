// Turns what the terminal shows into what the console model holds, with as
// few bytes as possible: cursor moves, colours and UTF-8 glyphs of the cells
// that changed. Pure code; the POSIX terminal writes the result at once.
#pragma once

#include <string>

#include "core/console_model.h"
#include "core/shown_screen.h"

// The least terminal that shows the launcher whole: the screen's layout
// uses rows 1 to 21 and leaves the position at the start of row 22, so a
// terminal of 80 by 24 (the default of most, and a tmux pane under its
// status line) shows everything it draws. Row 25 is then not shown.
inline constexpr int kLeastColumns = kScreenColumns;
inline constexpr int kLeastRows = 24;

// Appends to |out| the bytes that bring the terminal from |shown| to |model|,
// updates |shown| accordingly and clears the model's touched cells, clear
// flag, scroll count and bells. A cleared model clears the whole terminal;
// scrolls are sent as real scrolls of rows 1 to 24; bells as BEL. An unknown
// |shown| repaints every cell. Only the first |shown.rows| rows are written.
// A cell is written when the model touched it
// and the terminal shows something else, or may (stale). With |place_cursor|
// the cursor is left at the model's write position (column 81 shows as
// column 80). No byte of a cell reaches the terminal as a control character,
// and the last cell is written without scrolling the terminal.
void RenderDifference(ConsoleModel& model, ShownScreen& shown,
                      bool place_cursor, std::string& out);

// The one line shown while the terminal is smaller than kLeastColumns by
// kLeastRows: the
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
