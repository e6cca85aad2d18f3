// Turns what the terminal shows into what the console model holds, with as
// few bytes as possible: cursor moves, colours and UTF-8 glyphs of the cells
// that changed. Pure code; the POSIX terminal writes the result at once.
#pragma once

#include <string>

#include "core/console_model.h"
#include "core/shown_screen.h"

// Appends to |out| the bytes that bring the terminal from |shown| to |model|,
// updates |shown| accordingly and clears the model's touched cells, clear
// flag, scroll count and bells. A cleared model erases the whole terminal
// and centres the screen in it from then on; an unknown |shown| (after a
// resize, a stop, a started command) erases the whole terminal in the
// launcher's black and paints every cell of the model. Where erasing keeps
// the terminal's own background, the cells around the screen are written
// as blanks. Scrolls are sent as real scrolls of rows 1 to 24; bells as
// BEL. Only the first |shown.rows| rows are written. A cell is written when
// the model touched it and the terminal shows something else, or may
// (stale). With |place_cursor| the cursor is left at the model's write
// position (column 81 shows as column 80; column 1 as the terminal's first
// column). No byte of a cell reaches the terminal as a control character,
// and the last cell is written without scrolling the terminal.
void RenderDifference(ConsoleModel& model, ShownScreen& shown,
                      bool place_cursor, std::string& out);

// The one line shown while the terminal is smaller than kLeastColumns by
// kLeastRows: the whole terminal in the launcher's black and the line at
// its top left, cut to the terminal's width. |shown| is forgotten, so the
// screen is painted whole once the terminal is large enough again.
void RenderSizeNotice(ShownScreen& shown, std::string& out);

// For the last screen in a terminal smaller than the screen: the terminal
// in the launcher's black, every cell of the model that fits in it written
// from its top left corner, and with |place_cursor| the cursor at the write
// position where it fits. |shown| is forgotten.
void RenderClipped(const ConsoleModel& model, bool place_cursor,
                   ShownScreen& shown, std::string& out);
