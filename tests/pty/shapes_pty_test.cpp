// The shape preview on a real terminal: the shape follows the cursor from
// the first point, and Esc takes it off the screen again.
#include <gtest/gtest.h>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

// Drives the editor on a pseudo-terminal through F5 and F3, fixes one corner at 2,1 with Enter and
// moves the cursor to 4,6, so the box spans rows 2 to 4 and columns 1 to 6. Each prompt or
// position is awaited before the screen is read or the next stage begins.
TEST(ShapesPty, TheRectangleIsShownAsTheSecondCornerMovesAndEscTakesItAway) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  Press(editor, xterm::kF5);
  ASSERT_TRUE(editor.WaitForText(25, 2, "F1-Line")) << editor.ScreenText();
  Press(editor, xterm::kF3);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the first point")) << editor.ScreenText();
  Press(editor, xterm::kDown);
  ASSERT_TRUE(PositionShown(editor, 2, 1)) << editor.ScreenText();
  Press(editor, xterm::kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the second point")) << editor.ScreenText();
  for (int column = 2; column <= 6; ++column) {
    Press(editor, xterm::kRight);
    ASSERT_TRUE(PositionShown(editor, 2, column)) << editor.ScreenText();
  }
  Press(editor, xterm::kDown);
  Press(editor, xterm::kDown);
  ASSERT_TRUE(PositionShown(editor, 4, 6)) << editor.ScreenText();
  // The length counts UTF-8 bytes, not cells: six box glyphs of three bytes each make 18.
  EXPECT_EQ(editor.RowText(2).substr(0, 18), "\u250C\u2500\u2500\u2500\u2500\u2510");
  EXPECT_EQ(editor.CellAt(3, 1).Character, U'\u2502');
  EXPECT_EQ(editor.CellAt(3, 6).Character, U'\u2502');
  // Five glyphs, 15 bytes: the sixth cell holds the cursor's marker instead of the corner.
  EXPECT_EQ(editor.RowText(4).substr(0, 15), "\u2514\u2500\u2500\u2500\u2500");
  Press(editor, xterm::kEscape);
  // The blanked first corner shows that the redraw has come; row 4 is then read without a wait.
  ASSERT_TRUE(editor.WaitFor([&] { return editor.CellAt(2, 1).Character == U' '; })) << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(4), "     +") << "only the cursor, which stays where the shape was left";
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
