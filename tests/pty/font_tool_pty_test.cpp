// The text tool in a real terminal: the font list, the preview at the
// cursor, Esc and Enter, and undo.
#include <gtest/gtest.h>

#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

constexpr char kAltT[] = "\x1bt";
// The "I" of our own block font on its first row: ▀█▀.
constexpr char kIFirstRow[] = "\xE2\x96\x80\xE2\x96\x88\xE2\x96\x80";

TEST(FontToolPty, ListPreviewEscEnterAndUndo) {
  ScratchDir dir;
  PtySession::Options options = OptionsIn(dir);
  // Only the fonts the build made, beside the program.
  options.Env = {"XDG_DATA_HOME=" + dir.Path()};
  PtySession session(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();

  Press(session, kAltT);
  ASSERT_TRUE(session.WaitForText(1, 1, " ZEN BLOCK    block   3 rows")) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText(2, 1, " ZEN COLOUR   colour  3 rows")) << session.ScreenText();
  Press(session, "\r");
  ASSERT_TRUE(session.WaitForText(25, 1, "Text: ")) << session.ScreenText();
  EXPECT_EQ(session.TrimmedRowText(1), "") << "the list is gone from the page";

  Press(session, "I");
  ASSERT_TRUE(session.WaitForText(1, 1, kIFirstRow)) << session.ScreenText();
  Press(session, "\x1b");
  ASSERT_TRUE(StatusLineShown(session)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText(1, 1, "+  ")) << session.ScreenText();

  Press(session, kAltT);
  ASSERT_TRUE(session.WaitForText(1, 1, " ZEN BLOCK")) << session.ScreenText();
  Press(session, "\r");
  ASSERT_TRUE(session.WaitForText(25, 1, "Text: ")) << session.ScreenText();
  Press(session, "I");
  ASSERT_TRUE(session.WaitForText(1, 1, kIFirstRow)) << session.ScreenText();
  Press(session, "\r");
  ASSERT_TRUE(StatusLineShown(session)) << session.ScreenText();
  // Placed on the page: the cursor's marker stands on its first cell.
  EXPECT_TRUE(session.WaitForText(1, 2, "\xE2\x96\x88\xE2\x96\x80")) << session.ScreenText();

  Press(session, xterm::kAltZ);
  EXPECT_TRUE(session.WaitForText(1, 1, "+  ")) << session.ScreenText();
  EXPECT_TRUE(QuitEditor(session)) << session.ScreenText();
}

}  // namespace
