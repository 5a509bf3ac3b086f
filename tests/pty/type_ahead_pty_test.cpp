// Keys typed ahead of the editor's read are thrown away by the real terminal
// front, as the PC's editor flushed its keyboard buffer before each wait.
#include <gtest/gtest.h>

#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

TEST(TypeAheadPty, KeysThatArriveWithTheOneReadAreDropped) {
  const struct {
    const char* Name;
    std::string Burst;  // sent in one write while the editor waits
    const char* Row;    // row 1 once the burst and then "q" are done
  } cases[] = {
      {"characters", "abc", "aq+"},
      {"arrows", std::string(xterm::kRight) + xterm::kRight + xterm::kRight, " q+"},
      {"a character after an arrow", std::string(xterm::kRight) + "z", " q+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type(c.Burst);
    ASSERT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
    // The next key lands right after the first of the burst: the rest of the
    // burst was never taken, not merely late.
    editor.Type("q");
    ASSERT_TRUE(PositionShown(editor, 1, 3)) << editor.ScreenText();
    EXPECT_EQ(editor.TrimmedRowText(1), c.Row) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

}  // namespace
