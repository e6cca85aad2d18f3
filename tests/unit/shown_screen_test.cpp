// Which cells a render must write, and the runs in which the Windows
// console writes them: from a cell that must be written to the last one
// that must, over cells between that the screen surely shows already.
#include "core/shown_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A row of the test: for each column from 1 on, 'w' the model touched the
// cell and the screen shows something else, 't' touched and shown as it is,
// 's' untouched but stale, 'd' untouched and shown otherwise, '.' untouched
// and shown as it is. The columns after the given ones are '.'.
struct Scene {
  ConsoleModel model;
  ShownScreen shown;
};

Scene SceneOf(int row, const std::string& cells) {
  Scene scene;
  scene.shown.known = true;
  for (std::size_t c = 0; c < cells.size(); ++c) {
    const int i = CellIndex(row, static_cast<int>(c) + 1);
    scene.model.cells[i].character = 'm';
    scene.shown.cells[i].character = 'm';
    switch (cells[c]) {
      case 'w':
        scene.model.touched.set(i);
        scene.shown.cells[i].character = 'x';
        break;
      case 't':
        scene.model.touched.set(i);
        break;
      case 's':
        scene.shown.stale.set(i);
        break;
      case 'd':
        scene.shown.cells[i].character = 'x';
        break;
    }
  }
  return scene;
}

// The runs of |row| as "first-last" pairs.
std::vector<std::string> Runs(Scene& scene, int row) {
  std::vector<std::string> runs;
  int column = 1;
  while (const auto run =
             NextRunToWrite(scene.model, scene.shown, row, column)) {
    runs.push_back(std::to_string(run->first) + "-" +
                   std::to_string(run->last));
    NoteWritten(scene.model, *run, scene.shown);
    column = run->last + 1;
  }
  return runs;
}

TEST(NextRunToWrite, RunsOfARow) {
  const struct {
    const char* cells;
    std::vector<std::string> runs;
  } kCases[] = {
      {"", {}},
      {"tttt", {}},
      {"w", {"1-1"}},
      {"..w", {"3-3"}},
      {"ww.ww", {"1-5"}},  // bridged: the cell between is shown as it is
      {"wwtww", {"1-5"}},
      {"ww.ww..", {"1-5"}},       // but not carried on past the last to write
      {"wwsww", {"1-2", "4-5"}},  // a stale cell may show anything
      {"wwdww", {"1-2", "4-5"}},  // and so may one shown otherwise
      {"w.s.w", {"1-1", "5-5"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.cells);
    Scene scene = SceneOf(7, c.cells);
    EXPECT_EQ(Runs(scene, 7), c.runs);
  }
}

TEST(NextRunToWrite, RunsEndAtTheLastColumn) {
  Scene scene = SceneOf(25, std::string(kScreenColumns, 'w'));
  EXPECT_EQ(Runs(scene, 25), std::vector<std::string>{"1-80"});
}

TEST(NextRunToWrite, AnUnknownScreenIsWrittenWhole) {
  Scene scene = SceneOf(3, "..");
  scene.shown.known = false;
  EXPECT_EQ(Runs(scene, 3), std::vector<std::string>{"1-80"});
}

TEST(NoteWritten, TheRunIsShownAndNoLongerStale) {
  Scene scene = SceneOf(2, "wsw");
  NoteWritten(scene.model, CellRun{2, 1, 3}, scene.shown);
  for (int column = 1; column <= 3; ++column) {
    const int i = CellIndex(2, column);
    EXPECT_TRUE(SurelyShows(scene.shown, scene.model, i)) << column;
    EXPECT_FALSE(MustWrite(scene.model, scene.shown, i)) << column;
  }
}

}  // namespace
