// The real editor on a canvas of 300 rows, as a terminal shows it: the view
// scrolled by key and by wheel, a box drawn across the view's edge, a
// rectangle taller than the screen copied and pasted, undo over the scrolled
// view, the recovery save of the whole canvas on SIGHUP, and the title.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdint>
#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/art_bytes.h"
#include "support/scratch_dir.h"

namespace {

constexpr int kRows = 300;
constexpr int kMarkedRows[] = {1, 24, 25, 48, 49, 300};
constexpr char kAltD[] = "\x1b" "d";  // the screenful down
constexpr char kAltU[] = "\x1b" "u";

// An uncompressed XBin of 80 x 300 empty cells, "R<row>" in yellow on blue
// at the start of each marked row.
std::string TallXbin() {
  std::string bytes = XbinHeader(80, kRows);
  std::string cells(2u * 80 * kRows, '\0');
  for (const int row : kMarkedRows) {
    const std::string mark = "R" + std::to_string(row);
    for (std::size_t i = 0; i < mark.size(); ++i) {
      cells[2 * ((row - 1) * 80 + i)] = mark[i];
      cells[2 * ((row - 1) * 80 + i) + 1] = '\x1e';
    }
  }
  return bytes + cells;
}

// A wheel notch over the cell, as an SGR report.
std::string Wheel(bool down, int row, int column) {
  return "\x1b[<" + std::to_string(down ? 65 : 64) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

struct Canvas {
  ScratchDir Dir;
  PtySession Editor;
  Canvas() : Dir(), Editor(ZENTILE_BIN, {"TALL.XB"}, Options(Dir)) {}
  static PtySession::Options Options(ScratchDir& dir) {
    dir.Write("TALL.XB", TallXbin());
    return OptionsIn(dir);
  }
};

bool RowStartsWith(PtySession& editor, int row, const std::string& text) {
  return editor.WaitFor([&] { return editor.RowText(row).rfind(text, 0) == 0; });
}

TEST(CanvasPty, TheViewScrollsAScreenfulByKeyAndThreeRowsAWheelNotch) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  Press(e, kAltD);
  // Row 25 of the canvas at the top, the cursor marker on it.
  EXPECT_TRUE(RowStartsWith(e, 1, "+25")) << e.ScreenText();
  EXPECT_TRUE(RowStartsWith(e, 24, "R48")) << e.ScreenText();
  Press(e, Wheel(true, 5, 5));
  EXPECT_TRUE(RowStartsWith(e, 22, "R49")) << e.ScreenText();
  EXPECT_TRUE(PositionShown(e, 28, 1)) << e.ScreenText();
  Press(e, Wheel(false, 5, 5));
  Press(e, kAltU);
  EXPECT_TRUE(RowStartsWith(e, 1, "+1")) << e.ScreenText();
  EXPECT_TRUE(PositionShown(e, 1, 1)) << e.ScreenText();
  EXPECT_TRUE(QuitEditor(e));
}

TEST(CanvasPty, ABoxDrawnAcrossTheViewsEdgeJoinsItsCorners) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  Press(e, xterm::kDown, 19);
  Press(e, xterm::kRight, 4);
  Press(e, xterm::kF4);
  Press(e, xterm::kF1);
  Press(e, xterm::kRight, 3);
  Press(e, xterm::kDown, 8);  // past the screen's last page row: the view moves
  Press(e, xterm::kLeft, 3);
  Press(e, xterm::kUp, 8);
  Press(e, xterm::kRight);
  Press(e, xterm::kF4);
  Press(e, xterm::kRight, 5);
  Press(e, xterm::kDown, 8);  // the view down again, to see the bottom
  // Canvas row 28 is the screen's last page row now: the view starts at row 5.
  EXPECT_TRUE(RowStartsWith(e, 24, "    └──┘")) << e.ScreenText();
  EXPECT_TRUE(RowStartsWith(e, 16, "    ┌──┐")) << e.ScreenText();
  EXPECT_TRUE(RowStartsWith(e, 20, "R24 │  │")) << e.ScreenText();
  EXPECT_TRUE(QuitEditor(e));
}

TEST(CanvasPty, ARectangleTallerThanTheScreenIsCopiedAndPasted) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  Press(e, xterm::kF3);
  Press(e, xterm::kF3);
  Press(e, xterm::kEnter);
  Press(e, xterm::kDown, 48);  // the corner moves off the first screenful; the view follows
  EXPECT_TRUE(e.WaitFor([&] { return e.RowText(24).rfind("R49", 0) == 0 || e.RowText(24).rfind("+49", 0) == 0; }))
      << e.ScreenText();
  Press(e, xterm::kRight, 2);
  Press(e, xterm::kEnter);
  Press(e, xterm::kCtrlHome);
  Press(e, xterm::kRight, 10);
  Press(e, xterm::kF3);
  Press(e, xterm::kF4);
  Press(e, xterm::kEnter);
  EXPECT_TRUE(RowStartsWith(e, 1, "R1        +1 ")) << e.ScreenText();
  Press(e, kAltD);
  Press(e, kAltD);
  EXPECT_TRUE(RowStartsWith(e, 1, "R49       +49 ")) << e.ScreenText();
  EXPECT_TRUE(QuitEditor(e));
}

TEST(CanvasPty, UndoOverTheScrolledViewTakesTheChangeBackWhereItWas) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  TypeText(e, "X");
  Press(e, kAltD, 3);
  EXPECT_TRUE(PositionShown(e, 73, 2)) << e.ScreenText();
  Press(e, xterm::kAltZ);
  EXPECT_TRUE(RowStartsWith(e, 1, "+1")) << e.ScreenText();
  EXPECT_TRUE(PositionShown(e, 1, 1)) << e.ScreenText();
  Press(e, xterm::kAltY);
  EXPECT_TRUE(RowStartsWith(e, 1, "X+")) << e.ScreenText();
  EXPECT_TRUE(QuitEditor(e));
}

TEST(CanvasPty, TheHangupSavesTheWholeCanvasAsAnXbin) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  Press(e, xterm::kCtrlEnd);
  TypeText(e, "Q");
  e.Signal(SIGHUP);
  EXPECT_EQ(e.WaitExit(), 128 + SIGHUP);
  const std::string saved = c.Dir.Read("TALL.XB.SAV");
  ASSERT_GE(saved.size(), 11u);
  EXPECT_EQ(saved.substr(0, 5), "XBIN\x1a");
  EXPECT_EQ(static_cast<std::uint8_t>(saved[5]) | static_cast<std::uint8_t>(saved[6]) << 8, 80);
  EXPECT_EQ(static_cast<std::uint8_t>(saved[7]) | static_cast<std::uint8_t>(saved[8]) << 8, kRows);
  EXPECT_NE(e.ScreenText().find("zentile: page saved to TALL.XB.SAV"), std::string::npos) << e.ScreenText();
}

TEST(CanvasPty, TheTitleNamesTheFileMarksAChangeAndGivesTheUsersBack) {
  Canvas c;
  PtySession& e = c.Editor;
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  EXPECT_NE(e.RawOutput().find("\x1b[22t"), std::string::npos);
  EXPECT_NE(e.RawOutput().find("\x1b]2;zentile - TALL.XB\x07"), std::string::npos);
  TypeText(e, "X");
  EXPECT_TRUE(e.WaitFor([&] { return e.RawOutput().find("\x1b]2;zentile - TALL.XB *\x07") != std::string::npos; }));
  Press(e, xterm::kAltZ);
  EXPECT_TRUE(e.WaitFor([&] { return e.RawOutput().rfind("\x1b]2;zentile - TALL.XB\x07") >
                                     e.RawOutput().find("\x1b]2;zentile - TALL.XB *\x07"); }));
  EXPECT_TRUE(QuitEditor(e));
  const std::string& raw = e.RawOutput();
  EXPECT_GT(raw.rfind("\x1b[23t"), raw.rfind("\x1b]2;"));
}

TEST(CanvasPty, ANameThatHoldsControlBytesCannotActOnTheTerminal) {
  ScratchDir dir;
  const std::string name = "A\x1b]2;pwned\x07.XB";
  dir.Write(name, TallXbin());
  PtySession e(ZENTILE_BIN, {name}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  EXPECT_EQ(e.RawOutput().find("pwned\x07"), std::string::npos);
  EXPECT_NE(e.RawOutput().find("\x1b]2;zentile - A\\x1b]2;pwned\\x07.XB\x07"), std::string::npos);
  EXPECT_TRUE(QuitEditor(e));
}

TEST(CanvasPty, TheLinuxConsoleGetsNoTitle) {
  ScratchDir dir;
  dir.Write("TALL.XB", TallXbin());
  PtySession::Options options = OptionsIn(dir);
  options.Term = "linux";
  PtySession e(ZENTILE_BIN, {"TALL.XB"}, options);
  ASSERT_TRUE(FirstFrameShown(e)) << e.ScreenText();
  EXPECT_EQ(e.RawOutput().find("\x1b]2;"), std::string::npos);
  EXPECT_EQ(e.RawOutput().find("\x1b[22t"), std::string::npos);
  EXPECT_TRUE(QuitEditor(e));
}

}  // namespace
