/*
 * Decides what a render has to send by comparing the model with a believed copy of the screen. A
 * renderer asks for one run after another in a row, writes it and notes it as written, which
 * clears the stale marks of its cells. Scrolling and erasing are applied to the copy as well, so
 * that it keeps matching the terminal without a repaint.
 */
#include "core/shown_screen.h"

#include <algorithm>

bool MustWrite(const ConsoleModel& model, const ShownScreen& shown, int i) {
  if (!shown.known) return true;
  // With a known screen, a cell the model never touched is left alone even if it is stale or
  // differs.
  return model.touched[i] &&
         (shown.stale[i] || shown.cells[i] != model.cells[i]);
}

// Does not look at |known|; NextRunToWrite asks only after MustWrite has said no, which implies a
// known screen.
bool SurelyShows(const ShownScreen& shown, const ConsoleModel& model, int i) {
  return !shown.stale[i] && shown.cells[i] == model.cells[i];
}

std::optional<CellRun> NextRunToWrite(const ConsoleModel& model,
                                      const ShownScreen& shown, int row,
                                      int column) {
  while (column <= kScreenColumns &&
         !MustWrite(model, shown, CellIndex(row, column))) {
    ++column;
  }
  if (column > kScreenColumns) return std::nullopt;
  CellRun run{row, column, column};
  for (int next = column + 1; next <= kScreenColumns; ++next) {
    const int i = CellIndex(row, next);
    if (MustWrite(model, shown, i)) {
      // The end moves only to cells that must be written, so surely shown cells behind the last of
      // them are not sent.
      run.last = next;
    } else if (!SurelyShows(shown, model, i)) {
      break;
    }
  }
  return run;
}

void NoteWritten(const ConsoleModel& model, const CellRun& run,
                 ShownScreen& shown) {
  for (int column = run.first; column <= run.last; ++column) {
    const int i = CellIndex(run.row, column);
    shown.cells[i] = model.cells[i];
    shown.stale.reset(i);
  }
}

void ScrollShown(ShownScreen& shown, int count, int attribute,
                 bool new_rows_stale) {
  // For one row of 80 columns, the 1840 cells of rows 2 to 24 move up by 80 places.
  const int moved = (kLastScrollingRow - count) * kScreenColumns;
  const int shift = count * kScreenColumns;
  std::copy(shown.cells.begin() + shift, shown.cells.begin() + shift + moved,
            shown.cells.begin());
  std::fill(shown.cells.begin() + moved,
            shown.cells.begin() + kLastScrollingRow * kScreenColumns,
            Cell{' ', static_cast<std::uint8_t>(attribute)});
  // Running upwards reads each mark before it is overwritten, since the source lies |shift| places
  // further on.
  for (int i = 0; i < kLastScrollingRow * kScreenColumns; ++i) {
    shown.stale[i] = i < moved ? shown.stale[i + shift] : new_rows_stale;
  }
}

void NoteErased(ShownScreen& shown, int attribute) {
  shown.cells.fill(Cell{' ', static_cast<std::uint8_t>(attribute)});
  if (shown.erase_fills_background) {
    shown.stale.reset();
  } else {
    shown.stale.set();
  }
  shown.known = true;
}

void ForgetShown(ShownScreen& shown) {
  shown.known = false;
  shown.cursor_row = 0;
  shown.cursor_column = 0;
  shown.attribute = -1;
}

void MarkShownStale(ShownScreen& shown) {
  shown.stale.set();
  shown.known = true;
  shown.cursor_row = 0;
  shown.cursor_column = 0;
  shown.attribute = -1;
}

void SetTerminalSize(ShownScreen& shown, int columns, int rows) {
  shown.terminal_columns = std::max(columns, 0);
  shown.terminal_rows = std::max(rows, 0);
  // An unknown height of 0 counts as the full screen.
  shown.rows = rows > 0 && rows < kScreenRows ? kLeastRows : kScreenRows;
}

void CentreScreen(ShownScreen& shown) {
  shown.centred = true;
  // With 101 columns and a screen of 80, the 21 spare ones give 10 on the left and 11 on the
  // right.
  shown.left = std::max(shown.terminal_columns - kScreenColumns, 0) / 2;
  shown.top = std::max(shown.terminal_rows - kScreenRows, 0) / 2;
}

ScreenPlace ScreenPlaceOf(const ShownScreen& shown, int terminal_row,
                          int terminal_column) {
  const int row = terminal_row - shown.top;
  const int column = terminal_column - shown.left;
  const int nearest_row = std::clamp(row, 1, kScreenRows);
  const int nearest_column = std::clamp(column, 1, kScreenColumns);
  // The place is exact only if clamping changed neither coordinate.
  return {nearest_row, nearest_column,
          nearest_row == row && nearest_column == column};
}
