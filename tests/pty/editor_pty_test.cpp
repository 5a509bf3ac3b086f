// The editor binary end to end in a pseudo-terminal: start, type, quit, and
// the page saved when the terminal goes away.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

const char kBanner[] = "ZENTILE 1.0 - screen block editor for 80-column text screens";

// Keys typed ahead of a read are thrown away, so each one waits until the
// editor has drawn the last.
bool TypeOnRowOne(PtySession& session, const std::string& text) {
  // Needs the cursor at the start of an empty row 1. For "Hi" it waits for "H+" and then "Hi+",
  // the plus being the marker the editor shows at the cursor. It gives up at the first character
  // that does not appear.
  for (std::size_t i = 0; i < text.size(); ++i) {
    session.Type(text.substr(i, 1));
    if (!session.WaitForText(1, 1, text.substr(0, i + 1) + "+")) return false;
  }
  return true;
}

TEST(EditorPty, StartTypeQuitRestoresTheTerminalWithTheBannerLast) {
  ScratchDir dir;
  PtySession::Options options = OptionsIn(dir);
  // Puts a line on the normal screen before the editor starts, so that its return after quitting
  // can be checked.
  options.Preamble = "earlier output\r\n";
  PtySession session(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();
  EXPECT_TRUE(StatusLineShown(session)) << session.ScreenText();
  EXPECT_TRUE(session.AltScreen());
  EXPECT_FALSE(session.CursorVisible());
  EXPECT_FALSE(session.Cooked());
  EXPECT_EQ(session.RowTextFrom(25, 76).substr(0, 5), "1,1  ");

  ASSERT_TRUE(TypeOnRowOne(session, "Hi")) << session.ScreenText();
  EXPECT_TRUE(PositionShown(session, 1, 3)) << session.ScreenText();

  session.Type(xterm::kF10);
  ASSERT_TRUE(session.WaitForText(25, 1, "QUIT: (Y/N) ?")) << session.ScreenText();
  // Any answer but leaving must bring back the status line and the typed text; here n does so, and
  // the real quit comes later.
  session.Type("n");
  ASSERT_TRUE(StatusLineShown(session)) << session.ScreenText();
  EXPECT_TRUE(session.WaitForText(1, 1, "Hi")) << session.ScreenText();

  EXPECT_TRUE(QuitEditor(session)) << session.ScreenText();

  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.CursorVisible());
  EXPECT_TRUE(session.Cooked());
  EXPECT_EQ(session.TrimmedRowText(1), "earlier output") << session.ScreenText();
  // The banner is the last line printed: the cursor waits on the line below it.
  const int cursorRow = session.CursorRow();
  // The row above the cursor is read next, so the cursor has to be at row 2 or below.
  ASSERT_GE(cursorRow, 2) << session.ScreenText();
  EXPECT_EQ(session.TrimmedRowText(cursorRow - 1), kBanner) << session.ScreenText();
  EXPECT_EQ(session.CursorColumn(), 1);
  // Nothing may follow the banner, neither further messages nor remains of the editor's screen.
  for (int row = cursorRow; row <= session.Rows(); ++row) EXPECT_EQ(session.TrimmedRowText(row), "") << row;
}

TEST(EditorPty, SyntaxTextStaysOnTheNormalScreen) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {"?"}, OptionsIn(dir));
  // The program ends by itself here, without any key, and never leaves the normal screen.
  EXPECT_EQ(session.WaitExit(), 0);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.Cooked());
  EXPECT_EQ(session.TrimmedRowText(1), "SYNTAX: ZENTILE [filename] [option]") << session.ScreenText();
  EXPECT_EQ(session.TrimmedRowText(10), "Defaults are Binary screen image, 25 lines per screen (text mode).")
      << session.ScreenText();
}

TEST(EditorPty, HangupWhileEditingSavesThePage) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();
  ASSERT_TRUE(TypeOnRowOne(session, "Saved")) << session.ScreenText();
  session.Signal(SIGHUP);
  // The exit status follows the shell's convention of 128 plus the signal number, so SIGHUP, which
  // is 1, gives 129.
  EXPECT_EQ(session.WaitExit(), 128 + SIGHUP);
  EXPECT_FALSE(session.AltScreen());
  EXPECT_TRUE(session.Cooked());

  const std::string saved = dir.Read("PIC.BIN.SAV");
  // Two size bytes and then a character and an attribute for each cell: 2 + 2 * 80 * 25 = 4002
  // bytes.
  ASSERT_EQ(saved.size(), 2u + 2 * 80 * 25);
  EXPECT_EQ(saved[0], 25);  // height, then width
  EXPECT_EQ(saved[1], 80);
  const std::string typed = "Saved";
  for (std::size_t i = 0; i < typed.size(); ++i) {
    // Cell i has its character at 2 + 2 * i and its attribute right after, so the S is byte 2 and
    // its colour 7 is byte 3.
    EXPECT_EQ(saved[2 + 2 * i], typed[i]) << i;
    EXPECT_EQ(saved[3 + 2 * i], 7) << i;
  }
  // From byte 2 + 2 * 5 = 12 on everything is zero, which also shows that the cursor's plus sign
  // is only on the screen and not in the page.
  for (std::size_t i = 2 + 2 * typed.size(); i < saved.size(); ++i) ASSERT_EQ(saved[i], 0) << i;
  EXPECT_NE(session.ScreenText().find("zentile: page saved to PIC.BIN.SAV"), std::string::npos)
      << session.ScreenText();
}

TEST(EditorPty, HangupOnAnUntouchedPageLeavesNoFile) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {"PIC"}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();
  // SIGTERM is 15, so the status is 143. The page was not changed, so there is nothing worth
  // saving and no file may appear.
  session.Signal(SIGTERM);
  EXPECT_EQ(session.WaitExit(), 128 + SIGTERM);
  EXPECT_TRUE(session.Cooked());
  EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/PIC.BIN.SAV"));
}

}  // namespace

TEST(EditorPty, UndoAndRedoKeysAsTerminalsSendThem) {
  // Alt+Z and Alt+Y as ESC and the letter, Alt+Backspace as ESC DEL and as
  // ESC BS; the marker shows where each put the cursor.
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(session)) << session.ScreenText();
  ASSERT_TRUE(TypeOnRowOne(session, "abc")) << session.ScreenText();
  // Each letter is an undo step of its own: three undos go from abc back to the bare marker, and
  // three redos bring the letters back one at a time.
  const struct {
    const char* Key;
    const char* Row;
  } steps[] = {
      {xterm::kAltZ, "ab+"},          {xterm::kAltBackspace, "a+"}, {"\x1b\b", "+"},
      {xterm::kAltY, "a+"},           {xterm::kAltY, "ab+"},        {xterm::kAltY, "abc+"},
  };
  for (const auto& step : steps) {
    session.Type(step.Key);
    // The whole row is compared, so a letter that an undo failed to clear is caught even behind
    // the marker.
    EXPECT_TRUE(session.WaitFor([&] { return session.TrimmedRowText(1) == step.Row; }, 10000))
        << step.Row << "\n" << session.ScreenText();
  }
  // No bell so far means that none of the six steps was refused. The fourth redo has nothing left
  // and must ring exactly once.
  EXPECT_EQ(session.Bells(), 0);
  session.Type(xterm::kAltY);
  EXPECT_TRUE(session.WaitFor([&] { return session.Bells() == 1; }, 10000)) << "nothing left to redo";
  EXPECT_TRUE(QuitEditor(session, 10000)) << session.ScreenText();
}
