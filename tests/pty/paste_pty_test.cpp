// Pasting into the real editor: the terminal brackets what is pasted, and
// the editor types it onto the page, however the terminal cuts it up.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

const char kPasteStart[] = "\033[200~";
const char kPasteEnd[] = "\033[201~";

// Arrows one at a time, each waiting for the position it gives.
bool MoveTo(PtySession& editor, int row, int column) {
  for (int r = 1; r < row; ++r) {
    editor.Type(xterm::kDown);
    if (!PositionShown(editor, r + 1, 1)) return false;
  }
  for (int c = 1; c < column; ++c) {
    editor.Type(xterm::kRight);
    if (!PositionShown(editor, row, c + 1)) return false;
  }
  return true;
}

TEST(PastePty, APasteCutIntoSeveralReadsIsTypedWholeLineUnderLine) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  ASSERT_TRUE(MoveTo(editor, 3, 5)) << editor.ScreenText();
  // Longer apart than a lone Esc waits, and cut inside the closing marker;
  // the bell and the tab in it are dropped.
  editor.Type(std::string(kPasteStart) + "A\aB\r\nC");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  editor.Type("\tD\033[2");
  std::this_thread::sleep_for(std::chrono::milliseconds(250));
  editor.Type("01~");
  EXPECT_TRUE(PositionShown(editor, 4, 7)) << editor.ScreenText();
  EXPECT_EQ(editor.RowTextFrom(3, 5).substr(0, 3), "AB ") << editor.ScreenText();
  EXPECT_EQ(editor.RowTextFrom(4, 5).substr(0, 3), "CD+") << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(5), "") << editor.ScreenText();
  EXPECT_EQ(editor.Bells(), 0);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(PastePty, APasteAndTheKeysAroundItInOneReadAreAllTakenInOrder) {
  // Z and the paste and Y arrive in one write, all during the editor's wait.
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type(std::string("Z") + kPasteStart + "PQ" + kPasteEnd + "Y");
  EXPECT_TRUE(PositionShown(editor, 1, 5)) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitQuiet(300));
  EXPECT_EQ(editor.RowTextFrom(1, 1).substr(0, 5), "ZPQY+") << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(PastePty, APastedFileNameIsTakenAsTyped) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type(xterm::kF9);
  ASSERT_TRUE(editor.WaitForText(25, 1, "F1-Save")) << editor.ScreenText();
  editor.Type(xterm::kF2);
  ASSERT_TRUE(editor.WaitForText(25, 1, "FileName: ")) << editor.ScreenText();
  // Its line end is no Enter: the prompt still waits.
  editor.Type(std::string(kPasteStart) + "art\xC3\xA9.bin\r" + kPasteEnd);
  EXPECT_TRUE(editor.WaitForText(25, 11, "art.bin ")) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitQuiet(300));
  EXPECT_TRUE(editor.RowText(25).starts_with("FileName: art.bin ")) << editor.ScreenText();
  editor.Type(xterm::kEscape);
  EXPECT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
