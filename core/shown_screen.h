// What a platform's screen is believed to show, kept beside the console
// model so that each render writes only the cells that changed: the one
// account for the POSIX terminal's renderer (screen_diff.h) and the Windows
// console's.
#pragma once

#include <array>
#include <bitset>
#include <optional>

#include "core/console_model.h"
#include "core/terminal_glyphs.h"

// What the terminal or console is believed to show.
struct ShownScreen {
  std::array<Cell, kScreenCells> cells{};
  // Cells whose content on the terminal is unknown (a started command may
  // have drawn there): written again as soon as the program touches them.
  std::bitset<kScreenCells> stale;
  bool known = false;  // false: nothing is known, the next render paints all
  // The terminal's cursor as a place of the screen, both 0 when unknown; a
  // column below 1 lies left of a centred screen.
  int cursor_row = 0;
  int cursor_column = 0;
  // Last SGR state sent, -1 when unknown: a cell attribute, and
  // kReverseVideo for reverse video.
  int attribute = -1;
  // Whether the terminal is in its line-drawing set (see terminal_glyphs.h).
  bool in_line_set = false;
  // Whether LF only moves the cursor down (the terminal adds no CR to it),
  // so that it can serve as the shortest move one row down.
  bool bare_line_feed = false;
  // Whether erasing and scrolling fill the new blanks with the current
  // background. Where they do not (GNU screen), the terminal's own
  // background shows there, so the renderer writes those blanks itself.
  bool erase_fills_background = true;
  // How many rows of the screen the terminal has: kLeastRows leaves row 25,
  // where the launcher draws nothing, unseen.
  int rows = kScreenRows;
  // The terminal's or console window's size; 0 by 0 where it does not say.
  int terminal_columns = 0;
  int terminal_rows = 0;
  // Whether the screen stands centred in the terminal: from the first clear
  // on, when the launcher's own picture begins. Before it, what the program
  // writes continues the terminal's text from where its cursor was.
  bool centred = false;
  // Where the screen stands: the columns left of it, the rows above it.
  int left = 0;
  int top = 0;
  // How the terminal shows each byte outside UTF-8; null where every byte
  // is its glyph in UTF-8.
  const TerminalGlyphs* glyphs = nullptr;
};

// The least terminal that shows the launcher whole: the screen's layout
// uses rows 1 to 21 and leaves the position at the start of row 22, so a
// terminal of 80 by 24 (the default of most, and a tmux pane under its
// status line) shows everything it draws. Row 25 is then not shown.
inline constexpr int kLeastColumns = kScreenColumns;
inline constexpr int kLeastRows = 24;

// The launcher's black: every cell of the terminal around the screen, and
// the terminal behind the size notice, is such a blank.
inline constexpr Cell kBlackBlank{' ', 0x07};

// The bit of |ShownScreen::attribute| for reverse video, beside the eight
// bits of a cell's attribute.
inline constexpr int kReverseVideo = 0x100;

// Whether the next render must write cell |i| (0-based): nothing is known
// of the screen, or the model touched the cell and the screen shows
// something else there, or may (stale).
bool MustWrite(const ConsoleModel& model, const ShownScreen& shown, int i);

// Whether the screen surely shows cell |i| as the model has it, so that
// writing it again changes nothing that can be seen.
bool SurelyShows(const ShownScreen& shown, const ConsoleModel& model, int i);

// Cells |first| to |last| of |row| (all 1-based), written in one piece.
struct CellRun {
  int row;
  int first;
  int last;
};

// The next run of |row| from |column| on that one write brings up to date:
// from a cell that must be written to the last one that must before a cell
// that neither must be written nor is surely shown (such cells between are
// written again, unchanged). Nothing when no cell from |column| on must be
// written.
std::optional<CellRun> NextRunToWrite(const ConsoleModel& model,
                                      const ShownScreen& shown, int row,
                                      int column);

// The cells of |run| are on the screen now as |model| has them.
void NoteWritten(const ConsoleModel& model, const CellRun& run,
                 ShownScreen& shown);

// Rows 1 to 24 of the terminal have scrolled up by |count| (at most 24):
// the cells of |shown| move with them, the new rows are blanks of
// |attribute|, and stale where |new_rows_stale| says that the terminal may
// show them otherwise.
void ScrollShown(ShownScreen& shown, int count, int attribute,
                 bool new_rows_stale);

// The terminal or console window was erased whole to blanks of
// |attribute|: |shown| shows them now, stale where erasing keeps the
// terminal's own background.
void NoteErased(ShownScreen& shown, int attribute);

// Forgets everything about the terminal: the next render paints every cell
// and sends colours and cursor moves anew (after a resize, a stop, or the
// size notice).
void ForgetShown(ShownScreen& shown);

// Marks every cell as possibly overwritten by someone else (at the start, and
// after a started command): the terminal keeps its content, but cells the
// program writes later are always sent. The cursor and the colours of the
// terminal count as unknown; |shown| counts as known, so no full repaint
// follows.
void MarkShownStale(ShownScreen& shown);

// Notes the size of the terminal (0 by 0 where it does not say) and how
// many rows of the screen it shows: kLeastRows when it has fewer than the
// screen. Where the screen stands changes only with the next CentreScreen,
// when the terminal is painted whole.
void SetTerminalSize(ShownScreen& shown, int columns, int rows);

// Centres the screen in the terminal from now on: the margin split evenly,
// an odd column to the right and an odd row at the bottom; at the top left
// of a terminal no larger than the screen, or of unknown size.
void CentreScreen(ShownScreen& shown);

// A place of the terminal as a place of the screen: the cell of the screen
// nearest to it, and whether it lies on the screen.
struct ScreenPlace {
  int row;
  int column;
  bool exact;
};
ScreenPlace ScreenPlaceOf(const ShownScreen& shown, int terminal_row,
                          int terminal_column);
