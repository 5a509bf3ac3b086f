// The mouse end to end: a real terminal's SGR reports reach the editor, and
// the terminal is asked for them only while the editor runs and only where
// it can send them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

bool AskedForMouse(const std::string& raw) {
  return raw.find("\033[?1002h") != std::string::npos || raw.find("\033[?1006h") != std::string::npos;
}

bool TrackingOn(PtySession& editor) {
  return editor.MouseTracking() == 2 && ModeLeftSet(editor.RawOutput(), 1002) &&
         ModeLeftSet(editor.RawOutput(), 1006);
}

bool TrackingOff(PtySession& editor) {
  return editor.MouseTracking() == 0 && !ModeLeftSet(editor.RawOutput(), 1002) &&
         !ModeLeftSet(editor.RawOutput(), 1006);
}

// What xterm sends with ?1002 and ?1006 set: the button byte, the column,
// the row, and M for a press or motion, m for a release.
std::string Report(int button, int row, int column, char final = 'M') {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}
std::string LeftPress(int row, int column) { return Report(0, row, column); }
std::string LeftDrag(int row, int column) { return Report(32, row, column); }
std::string LeftRelease(int row, int column) { return Report(0, row, column, 'm'); }
std::string LeftClick(int row, int column) { return LeftPress(row, column) + LeftRelease(row, column); }
std::string RightClick(int row, int column) { return Report(2, row, column) + Report(2, row, column, 'm'); }

// A stroke from the first cell through the rest, one report at a time, each
// sent once the cursor shows where the one before took it.
bool Stroke(PtySession& editor, const std::vector<std::pair<int, int>>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto [row, column] = cells[i];
    std::string bytes = i == 0 ? LeftPress(row, column) : LeftDrag(row, column);
    if (i + 1 == cells.size()) bytes += LeftRelease(row, column);
    editor.Type(bytes);
    if (!PositionShown(editor, row, column)) return false;
  }
  return true;
}

TEST(MousePty, TrackingIsOnWhileTheEditorRunsAndOffAfterEveryWayOut) {
  // The quit question, then each signal that ends the editor.
  for (int sig : {0, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    const char* way = sig == 0 ? "F10 Y" : strsignal(sig);
    ScratchDir scratch;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
    ASSERT_TRUE(FirstFrameShown(editor)) << way << "\n" << editor.ScreenText();
    EXPECT_TRUE(TrackingOn(editor)) << way;
    if (sig == 0) {
      EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
    } else {
      editor.Signal(sig);
      EXPECT_EQ(editor.WaitExit(), 128 + sig) << way;
    }
    EXPECT_TRUE(TrackingOff(editor)) << way;
    EXPECT_TRUE(editor.Cooked()) << way;
  }
}

TEST(MousePty, TrackingIsOffWhileStoppedAndOnAgainAfterContinue) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  ASSERT_TRUE(TrackingOn(editor));
  editor.Signal(SIGTSTP);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.Cooked() && !editor.AltScreen(); })) << editor.ScreenText();
  EXPECT_TRUE(TrackingOff(editor));
  // A continue sent before the stop has taken hold would be lost to it.
  EXPECT_TRUE(editor.WaitFor([&] { return editor.Stopped(); }));
  editor.Signal(SIGCONT);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.AltScreen() && !editor.Cooked(); }));
  EXPECT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  EXPECT_TRUE(TrackingOn(editor));
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  EXPECT_TRUE(TrackingOff(editor));
}

TEST(MousePty, NothingIsAskedOfTheLinuxConsoleOrATerminalWithoutXtermReports) {
  // Both have colours, so the editor runs; neither sends SGR reports.
  for (const char* term : {"linux", "ansi"}) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = term;
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << term << "\n" << editor.ScreenText();
    EXPECT_FALSE(AskedForMouse(editor.RawOutput())) << term;
    EXPECT_EQ(editor.MouseTracking(), 0) << term;
    EXPECT_TRUE(QuitEditor(editor)) << term << "\n" << editor.ScreenText();
  }
}

TEST(MousePty, TheViewerAsksForNothing) {
  ScratchDir scratch;
  scratch.Write("BOX.BIN", BlockFile(1, 2, BlockCells("AB", 0x1E)));
  PtySession viewer(ZENVIEW_BIN, {"BOX.BIN"}, OptionsIn(scratch));
  EXPECT_EQ(viewer.WaitExit(), 0) << viewer.ScreenText();
  EXPECT_FALSE(AskedForMouse(viewer.RawOutput()));
}

TEST(MousePty, ReportsCutAcrossReadsAreNeverTyped) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  // A wheel turn (which does nothing) cut in pieces, one pause longer than
  // the lone-Esc wait; then two in one read.
  const std::vector<std::pair<std::string, int>> pieces = {
      {"\033", 10}, {"[", 10}, {"<6", 120}, {"4;3", 10}, {"0;5", 10}, {"M", 0}};
  for (const auto& [bytes, pauseMs] : pieces) {
    editor.Type(bytes);
    usleep(static_cast<useconds_t>(pauseMs) * 1000);
  }
  editor.Type("\033[<65;30;5M\033[<64;30;5M");
  // A key in the same read as a report would be a key typed ahead.
  editor.WaitQuiet(100);
  editor.Type("x");
  ASSERT_TRUE(editor.WaitForText(1, 1, "x+")) << editor.ScreenText();
  EXPECT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  for (int row = 1; row < 25; ++row) {
    const std::string text = editor.TrimmedRowText(row);
    EXPECT_TRUE(text.empty() || (row == 1 && text == "x+")) << row << ": " << text;
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

// A report the line cuts for longer than the wait for its rest is dropped
// whole: its rest, when it comes, is not typed either.
TEST(MousePty, AReportCutForMoreThanASecondIsDroppedWhole) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("\033[<0;30;7");
  usleep(1600 * 1000);
  editor.Type("M");
  editor.WaitQuiet(150);
  editor.Type("x");
  ASSERT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(1), "x+") << editor.ScreenText();
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(editor.TrimmedRowText(row), "") << row;
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

// A terminal (or a multiplexer between us) that takes ?1002 but not ?1006
// sends the old form: ESC [ M and three bytes, each 32 more than the button,
// the column and the row.
std::string X10Report(int button, int row, int column) {
  return std::string("\033[M") + static_cast<char>(32 + button) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

TEST(MousePty, X10ReportsAreDecodedAndNeverTyped) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type(X10Report(0, 5, 10) + X10Report(3, 5, 10));  // a click: press, release
  EXPECT_TRUE(PositionShown(editor, 5, 10)) << editor.ScreenText();
  // A drag with the pen down paints the cells it walks.
  editor.Type(xterm::kPageDown);
  editor.WaitQuiet(100);
  editor.Type(X10Report(0, 8, 3) + X10Report(32, 8, 5) + X10Report(3, 8, 5));
  EXPECT_TRUE(PositionShown(editor, 8, 5)) << editor.ScreenText();
  editor.Type(xterm::kPageUp);
  editor.WaitQuiet(150);
  for (int row = 1; row <= 24; ++row) {
    if (row == 8) continue;
    EXPECT_EQ(editor.TrimmedRowText(row), "") << row << ": " << editor.ScreenText();
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

// A drag far longer than the editor keeps waiting, then the release: the
// release is never the one dropped.
TEST(MousePty, AFloodOfDragsKeepsItsRelease) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  std::string flood = LeftPress(24, 80);
  for (int i = 0; i < 100000; ++i) flood += i % 2 == 0 ? LeftDrag(23, 79) : LeftDrag(24, 80);
  for (std::size_t at = 0; at < flood.size(); at += 64 * 1024) editor.Type(flood.substr(at, 64 * 1024));
  editor.Type(LeftRelease(12, 40));
  EXPECT_TRUE(PositionShown(editor, 12, 40, 20000)) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

// The page's glyphs, rows 1 to 24.
std::vector<std::string> PageRows(PtySession& editor) {
  std::vector<std::string> rows;
  for (int row = 1; row <= 24; ++row) rows.push_back(editor.RowText(row));
  return rows;
}

TEST(MousePty, APressMovesTheCursorHoweverItsReportIsCut) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type(LeftClick(7, 33));
  EXPECT_TRUE(PositionShown(editor, 7, 33)) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(7, 33).Character, U'+');
  // Cut at every byte, with pauses past the lone-Esc wait once ESC [ < is
  // in (before, a lone Esc is the Esc key).
  const std::string press = LeftPress(12, 64);
  for (std::size_t at = 0; at < press.size(); ++at) {
    editor.Type(press.substr(at, 1));
    usleep(at >= 2 && at % 3 == 0 ? 80000 : 5000);
  }
  EXPECT_TRUE(PositionShown(editor, 12, 64)) << editor.ScreenText();
  editor.Type(LeftRelease(12, 64));
  // A press on the status line does nothing.
  editor.Type(LeftClick(25, 10));
  editor.WaitQuiet(150);
  EXPECT_TRUE(PositionShown(editor, 12, 64)) << editor.ScreenText();
  for (int row = 1; row <= 24; ++row)
    EXPECT_EQ(editor.TrimmedRowText(row), row == 12 ? std::string(63, ' ') + "+" : "") << row;
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(MousePty, APenDragPaintsAndARightClickTakesCharacterAndColour) {
  ScratchDir scratch;
  // Yellow on blue letters on row 2.
  scratch.Write("ROW.BIN", BlockFile(1, 10, BlockCells("ABCDEFGHIJ", 0x1E)));
  PtySession editor(ZENTILE_BIN, {"ROW.BIN"}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  const PtyCell blue = editor.CellAt(1, 5);
  const PtyCell black = editor.CellAt(10, 10);
  ASSERT_EQ(blue.Character, U'E');
  ASSERT_NE(blue.Background, black.Background);
  Press(editor, xterm::kPageDown);
  ASSERT_TRUE(editor.WaitForText(25, 63, "PgUp-PenUp")) << editor.ScreenText();
  // Pen down in grey on black: a drag from C to H, the middle skipped.
  ASSERT_TRUE(Stroke(editor, {{1, 3}, {1, 4}, {1, 8}}));
  for (int column = 1; column <= 10; ++column) {
    const bool painted = column >= 3 && column <= 7;
    EXPECT_EQ(editor.CellAt(1, column).Character, column == 8 ? U'*' : U'A' + column - 1) << column;
    if (column != 8) {
      EXPECT_EQ(editor.CellAt(1, column).Background, painted ? black.Background : blue.Background) << column;
    }
  }
  // A right click on J takes J in yellow on blue: the status line shows the
  // character first and the position field in the colour.
  Press(editor, RightClick(1, 10));
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(25, 1).Character == U'J'; })) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(25, 76).Background == blue.Background; }));
  EXPECT_TRUE(PositionShown(editor, 1, 8));
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(MousePty, ABoxDrawnByDraggingMatchesTheArrowKeysBox) {
  ScratchDir scratch;
  // With the arrows: a 10 x 5 box from (3,5), and a line across it.
  PtySession keys(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(keys)) << keys.ScreenText();
  int row = 1, column = 1;
  auto press = [&](const char* key, int dRow, int dColumn, int times) {
    for (int i = 0; i < times; ++i) {
      row += dRow;
      column += dColumn;
      keys.Type(key);
      if (!PositionShown(keys, row, column)) return false;
    }
    return true;
  };
  ASSERT_TRUE(press(xterm::kDown, 1, 0, 2) && press(xterm::kRight, 0, 1, 4));
  Press(keys, xterm::kF4);
  Press(keys, xterm::kF2);
  ASSERT_TRUE(press(xterm::kRight, 0, 1, 10) && press(xterm::kDown, 1, 0, 5) && press(xterm::kLeft, 0, -1, 10) &&
              press(xterm::kUp, -1, 0, 5) && press(xterm::kRight, 0, 1, 1));
  Press(keys, xterm::kF4);  // drawing off to move
  ASSERT_TRUE(press(xterm::kDown, 1, 0, 2) && press(xterm::kLeft, 0, -1, 4));
  Press(keys, xterm::kF4);
  Press(keys, xterm::kF2);
  ASSERT_TRUE(press(xterm::kRight, 0, 1, 16));
  // The marker off the drawing before the page is read.
  Press(keys, xterm::kF4);
  ASSERT_TRUE(press(xterm::kDown, 1, 0, 10));

  // With the mouse: the same strokes, reports skipping cells.
  PtySession mouse(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(mouse)) << mouse.ScreenText();
  Press(mouse, xterm::kF4);
  Press(mouse, xterm::kF2);
  ASSERT_TRUE(Stroke(mouse, {{3, 5}, {3, 9}, {3, 15}, {6, 15}, {8, 15}, {8, 8}, {8, 5}, {5, 5}, {3, 5}, {3, 6}}));
  ASSERT_TRUE(Stroke(mouse, {{5, 2}, {5, 10}, {5, 18}}));
  Press(mouse, xterm::kF4);
  mouse.Type(LeftClick(15, 18));
  ASSERT_TRUE(PositionShown(mouse, 15, 18));
  keys.WaitQuiet(100);
  mouse.WaitQuiet(100);
  const std::vector<std::string> drawn = PageRows(keys);
  EXPECT_EQ(PageRows(mouse), drawn);
  EXPECT_EQ(drawn[2].substr(0, 4 + std::string("╔").size()), "    ╔") << keys.ScreenText();
  EXPECT_TRUE(QuitEditor(keys)) << keys.ScreenText();
  EXPECT_TRUE(QuitEditor(mouse)) << mouse.ScreenText();
}

TEST(MousePty, ADragSelectionShowsGrowingAndIsCopiedAndPasted) {
  ScratchDir scratch;
  scratch.Write("TWO.BIN", BlockFile(2, 3, BlockCells("ABCDEF", 0x1E)));
  PtySession editor(ZENTILE_BIN, {"TWO.BIN"}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  const PtyCell page = editor.CellAt(2, 2);
  ASSERT_EQ(page.Character, U'E');
  // F3, then a click on "F3 - Copy".
  Press(editor, xterm::kF3);
  ASSERT_TRUE(editor.WaitForText(25, 1, " F1 - Paint  F2 - Cut  F3 - Copy  F4 - Paste")) << editor.ScreenText();
  editor.Type(LeftClick(25, 27));
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to Upper-Left corner")) << editor.ScreenText();
  // The press sets the first corner; the drag shows the rectangle.
  editor.Type(LeftPress(1, 1));
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the Diagonally Opposite corner")) << editor.ScreenText();
  editor.Type(LeftDrag(2, 3));
  ASSERT_TRUE(PositionShown(editor, 2, 3)) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(2, 2).Background != page.Background; }))
      << "E is highlighted";
  EXPECT_EQ(editor.CellAt(2, 2).Character, U'E');
  EXPECT_EQ(editor.CellAt(3, 3).Background, editor.CellAt(10, 10).Background) << "outside stays";
  // The release confirms: the page is shown as it is again.
  editor.Type(LeftRelease(2, 3));
  ASSERT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(2, 2).Background == page.Background; }));
  // F3, "F4 - Paste", one click at (10,20).
  Press(editor, xterm::kF3);
  ASSERT_TRUE(editor.WaitForText(25, 1, " F1 - Paint")) << editor.ScreenText();
  editor.Type(LeftClick(25, 40));
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to Upper-Left corner")) << editor.ScreenText();
  editor.Type(LeftClick(10, 20));
  ASSERT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
  ASSERT_TRUE(editor.WaitForText(11, 20, "DEF")) << editor.ScreenText();
  EXPECT_EQ(editor.RowTextFrom(10, 20).substr(0, 3), "+BC") << "the cursor marker on the corner";
  EXPECT_EQ(editor.CellAt(11, 21).Background, page.Background);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(MousePty, ClicksInTheChartTheChooserAndThePrompts) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  // The chart: outside it nothing, then entry 8 of row 3, code 114 'r'.
  Press(editor, xterm::kF1);
  ASSERT_TRUE(editor.WaitForText(17, 1, "    Move cursor, press ENTER")) << editor.ScreenText();
  editor.Type(LeftClick(20, 60));
  editor.WaitQuiet(100);
  EXPECT_TRUE(editor.WaitForText(17, 1, "    Move cursor, press ENTER")) << "still open";
  editor.Type(LeftClick(3, 23));
  ASSERT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(25, 1).Character == U'r'; })) << editor.ScreenText();

  // F2, "F1 - Foreground", then "14" in the chooser.
  Press(editor, xterm::kF2);
  ASSERT_TRUE(editor.WaitForText(25, 1, "F1 - Foreground, F2 - Background, ESC = Exit")) << editor.ScreenText();
  editor.Type(LeftClick(25, 5));
  ASSERT_TRUE(editor.WaitForText(25, 29, "14")) << editor.ScreenText();
  const std::uint32_t yellow = editor.CellAt(25, 29).Foreground;
  editor.Type(LeftClick(25, 30));
  ASSERT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
  Press(editor, "x");
  ASSERT_TRUE(editor.WaitForText(1, 1, "x")) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(1, 1).Foreground, yellow);

  // F4, "F5-Erase": the eraser is on.
  Press(editor, xterm::kF4);
  ASSERT_TRUE(editor.WaitForText(25, 34, "F5-Erase")) << editor.ScreenText();
  editor.Type(LeftClick(25, 38));
  EXPECT_TRUE(editor.WaitForText(25, 2, "F4 - Eraser Off")) << editor.ScreenText();
  // F9, "F2-Load": the name prompt.
  Press(editor, xterm::kF9);
  ASSERT_TRUE(editor.WaitForText(25, 1, "F1-Save  F2-Load")) << editor.ScreenText();
  editor.Type(LeftClick(25, 12));
  EXPECT_TRUE(editor.WaitForText(25, 1, "FileName: ")) << editor.ScreenText();
  Press(editor, xterm::kEscape);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(MousePty, ASmallTerminalsCellsAreMappedThroughItsView) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch, 20, 60));
  // The status line shows its right end: column 76 is the terminal's 56.
  ASSERT_TRUE(editor.WaitForText(20, 56, "1,1  ")) << editor.ScreenText();
  // Row 24, column 80: the view shows rows 6-24 and columns 21-80.
  Press(editor, xterm::kCtrlEnd);
  ASSERT_TRUE(editor.WaitForText(20, 56, "24,80")) << editor.ScreenText();
  editor.Type(LeftClick(1, 1));
  EXPECT_TRUE(editor.WaitForText(20, 56, "6,21 ")) << editor.ScreenText();
  editor.Type(LeftClick(10, 30));
  EXPECT_TRUE(editor.WaitForText(20, 56, "15,50")) << editor.ScreenText();
  // The terminal's last row is the status line, the screen's row 25.
  editor.Type(LeftClick(20, 5));
  editor.WaitQuiet(150);
  EXPECT_TRUE(editor.WaitForText(20, 56, "15,50")) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
