// Line drawing end to end: the arrow keys of a real terminal draw a box, and
// the terminal shows the box-drawing glyphs.
#include <gtest/gtest.h>

#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

enum class Arrow { Up, Down, Left, Right };

// What each arrow sends and where it moves the cursor.
struct ArrowStep {
  const char* Key;
  int Rows;
  int Columns;
};
const ArrowStep kArrowSteps[] = {
    {xterm::kUp, -1, 0},    // Arrow::Up
    {xterm::kDown, 1, 0},   // Arrow::Down
    {xterm::kLeft, 0, -1},  // Arrow::Left
    {xterm::kRight, 0, 1},  // Arrow::Right
};

// One step on a line of `size` places counted from 1, wrapping at both ends.
int Wrapped(int place, int step, int size) { return (place - 1 + step + size) % size + 1; }

// Keys typed ahead of a read are thrown away, so every arrow waits until the
// status line shows where the cursor went.
class Cursor {
 public:
  explicit Cursor(PtySession& session) : session_(session) {}
  bool Press(Arrow arrow, int times) {
    const ArrowStep& step = kArrowSteps[static_cast<int>(arrow)];
    for (int i = 0; i < times; ++i) {
      row_ = Wrapped(row_, step.Rows, 24);
      column_ = Wrapped(column_, step.Columns, 80);
      session_.Type(step.Key);
      if (!PositionShown(session_, row_, column_)) return false;
    }
    return true;
  }

 private:
  PtySession& session_;
  int row_ = 1;
  int column_ = 1;
};

TEST(LineDrawingPty, ArrowKeysDrawABoxOfBoxDrawingGlyphs) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();

  Cursor cursor(session);
  ASSERT_TRUE(cursor.Press(Arrow::Down, 2) && cursor.Press(Arrow::Right, 4)) << session.ScreenText();
  session.Type(xterm::kF4);
  ASSERT_TRUE(session.WaitForText(25, 1, " F1-┌─┐  F2-╔═╗  F3-╓─╖  F4-╒═╕  F5-Erase  F6-Drag")) << session.ScreenText();
  session.Type(xterm::kF1);
  ASSERT_TRUE(session.WaitForText(25, 2, "┌─┐ F4 - Draw Off")) << session.ScreenText();

  ASSERT_TRUE(cursor.Press(Arrow::Right, 4) && cursor.Press(Arrow::Down, 2) && cursor.Press(Arrow::Left, 4) &&
              cursor.Press(Arrow::Up, 2) && cursor.Press(Arrow::Right, 1))
      << session.ScreenText();
  // The cursor marker stands on (3,6), over the top line.
  EXPECT_EQ(session.RowText(3).substr(0, 4), "    ");
  EXPECT_EQ(session.RowTextFrom(3, 5).substr(0, std::string("┌+──┐").size()), "┌+──┐") << session.ScreenText();
  EXPECT_EQ(session.RowTextFrom(4, 5).substr(0, std::string("│   │").size()), "│   │") << session.ScreenText();
  EXPECT_EQ(session.RowTextFrom(5, 5).substr(0, std::string("└───┘").size()), "└───┘") << session.ScreenText();
  EXPECT_EQ(session.CellAt(3, 5).Character, U'\u250C');
  EXPECT_EQ(session.CellAt(5, 9).Character, U'\u2518');

  EXPECT_TRUE(QuitEditor(session)) << session.ScreenText();
}

}  // namespace
