// The half-block brush with a real terminal's mouse: a drag leaves an
// unbroken trail of half blocks, drawn as they come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

std::string Report(int button, int row, int column, char final = 'M') {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}

TEST(HalfBlockPty, ALeftDragLeavesHalfBlocksAlongItsWholePath) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  Press(editor, xterm::kF7);
  ASSERT_TRUE(editor.WaitForText(25, 5, "F7 - Brush Off")) << editor.ScreenText();
  // The pixel cursor is on a top half, so the stroke sets top pixels; going
  // down it sets every pixel row it crosses.
  const std::vector<std::pair<int, int>> path = {{3, 5}, {3, 9}, {6, 9}};
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto [row, column] = path[i];
    editor.Type(Report(i == 0 ? 0 : 32, row, column));
    ASSERT_TRUE(PositionShown(editor, row, column)) << editor.ScreenText();
  }
  editor.Type(Report(0, 6, 9, 'm'));
  Press(editor, xterm::kF7);
  ASSERT_TRUE(editor.WaitForText(25, 3, "F1-Help")) << editor.ScreenText();
  for (int column = 5; column <= 8; ++column) EXPECT_EQ(editor.CellAt(3, column).Character, U'\u2580') << column;
  for (int row = 3; row <= 5; ++row) EXPECT_EQ(editor.CellAt(row, 9).Character, U'\u2588') << row;
  EXPECT_EQ(editor.CellAt(7, 9).Character, U' ') << "the trail ends where the drag did";
  EXPECT_EQ(editor.CellAt(3, 4).Character, U' ');
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
