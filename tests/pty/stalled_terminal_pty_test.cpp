// Terminals that stop reading, and the lone-Esc wait, through the test builds
// of the programs, whose long waits the environment shortens.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

void Sleep(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

// A block that needs a colour change in every cell: a drawing far larger
// than what a terminal holds unread.
std::string ManyColoursBlock(int rows) {
  std::string bytes = {static_cast<char>(rows), 80};
  for (int i = 0; i < 80 * rows; ++i) {
    bytes += static_cast<char>('A' + i % 26);
    bytes += static_cast<char>((i * 7 + i / 80) % 128);
  }
  return bytes;
}

TEST(StalledTerminalPty, TheEditorSavesItsPageAndEndsWhenTheTerminalTakesNothing) {
  ScratchDir dir;
  dir.Write("PIC.BIN", ManyColoursBlock(25));
  PtySession::Options options = OptionsIn(dir);
  options.ColorTerm = "truecolor";
  options.Env = {"ZEN_TEST_STALL_MS=300"};
  PtySession editor(ZENTILE_HOOKED_BIN, {"PIC"}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("S");
  ASSERT_TRUE(editor.WaitForText(1, 1, "S+")) << editor.ScreenText();

  // Each new size is a whole new frame of many colours: soon more than the
  // terminal holds unread.
  editor.PauseOutput(true);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 12 && !editor.Exited(); ++i) {
    editor.Resize(25 + i % 2, 80);
    editor.WaitExit(50);
  }
  EXPECT_EQ(editor.WaitExit(8000), 128 + SIGHUP);
  // The stall, then at most the restore's two seconds of trying.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  const std::string saved = dir.Read("PIC.BIN.SAV");
  ASSERT_EQ(saved.size(), 2u + 2 * 80 * 25);
  EXPECT_EQ(saved[2], 'S');
  EXPECT_EQ(saved[4], 'B');
  EXPECT_TRUE(editor.Cooked());
}

// A terminal that reads again after the editor gave up on it gets no cut
// frame that would hold up the rest: what it never read was dropped, so the
// restore and the line saying where the page went come whole.
TEST(StalledTerminalPty, ATerminalThatReadsAgainGetsTheRestoreAndTheLine) {
  ScratchDir dir;
  dir.Write("PIC.BIN", ManyColoursBlock(25));
  PtySession::Options options = OptionsIn(dir);
  options.ColorTerm = "truecolor";
  options.Env = {"ZEN_TEST_STALL_MS=300"};
  PtySession editor(ZENTILE_HOOKED_BIN, {"PIC"}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("S");
  ASSERT_TRUE(editor.WaitForText(1, 1, "S+")) << editor.ScreenText();
  editor.PauseOutput(true);
  for (int i = 0; i < 12 && !editor.Exited(); ++i) {
    editor.Resize(25 + i % 2, 80);
    editor.WaitExit(50);
  }
  EXPECT_EQ(editor.WaitExit(8000), 128 + SIGHUP);
  editor.PauseOutput(false);
  editor.WaitQuiet(200, 3000);
  const std::string& raw = editor.RawOutput();
  for (const int mode : {1049, 2004, 1002, 1006, 1036})
    EXPECT_FALSE(ModeLeftSet(raw, mode)) << "?" << mode << " left set";
  EXPECT_FALSE(editor.AltScreen());
  EXPECT_TRUE(editor.CursorVisible());
  EXPECT_NE(editor.ScreenText().find("zentile: page saved to PIC.BIN.SAV"), std::string::npos) << editor.ScreenText();
  EXPECT_EQ(dir.Read("PIC.BIN.SAV").substr(2, 1), "S");
}

// The viewer on a 50-line terminal in 24-bit colour, with the block of many
// colours in the directory, that gives up on its terminal after 200 ms.
PtySession::Options ManyColoursViewerIn(const ScratchDir& dir) {
  dir.Write("MANY.BIN", ManyColoursBlock(50));
  PtySession::Options options = OptionsIn(dir, 50, 80);
  options.ColorTerm = "truecolor";
  options.Env = {"ZEN_TEST_STALL_MS=200"};
  return options;
}

TEST(StalledTerminalPty, AViewerWhoseDrawingWasNotTakenEndsWithOneAndClosesItsSequence) {
  ScratchDir dir;
  PtySession viewer(ZENVIEW_HOOKED_BIN, {"many", "/50"}, ManyColoursViewerIn(dir));
  // Long enough for it to give up on the drawing, within the time it then
  // keeps trying to put the terminal right.
  viewer.PauseOutput(true);
  Sleep(1500);
  viewer.PauseOutput(false);
  EXPECT_EQ(viewer.WaitExit(), 1);
  const std::string& raw = viewer.RawOutput();
  const std::string restore = "\x18\x1b[0m\x1b" "8";
  ASSERT_GE(raw.size(), restore.size());
  EXPECT_EQ(raw.substr(raw.size() - restore.size()), restore);
  // Not all of it was drawn: the last cell is not on the screen.
  EXPECT_NE(viewer.CellAt(50, 80).Character, U'A' + (80 * 50 - 1) % 26);
}

TEST(StalledTerminalPty, AViewerWhoseTerminalTakesEverythingStillEndsWithZero) {
  ScratchDir dir;
  PtySession viewer(ZENVIEW_HOOKED_BIN, {"many", "/50"}, ManyColoursViewerIn(dir));
  EXPECT_EQ(viewer.WaitExit(), 0);
  EXPECT_EQ(viewer.CellAt(50, 80).Character, U'A' + (80 * 50 - 1) % 26);
}

TEST(StalledTerminalPty, TheEscWaitIsTheTestsToSet) {
  const struct {
    const char* Wait;
    const char* RowOne;  // after Esc, a pause, then the rest of Down's sequence
  } cases[] = {
      {"ZEN_TEST_ESC_MS=3000", ""},             // one key: the cursor went down
      {"ZEN_TEST_ESC_MS=5", "\u2190[B+"},  // Esc alone (the arrow glyph), then two characters
  };
  for (const auto& c : cases) {
    ScratchDir dir;
    PtySession::Options options = OptionsIn(dir);
    options.Env = {c.Wait};
    PtySession editor(ZENTILE_HOOKED_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type("\x1b");
    Sleep(400);
    editor.Type("[");
    editor.WaitQuiet(100);
    editor.Type("B");
    const bool down = std::string(c.RowOne).empty();
    EXPECT_TRUE(PositionShown(editor, down ? 2 : 1, down ? 1 : 4)) << c.Wait << "\n" << editor.ScreenText();
    EXPECT_EQ(editor.TrimmedRowText(1), c.RowOne) << c.Wait;
    EXPECT_TRUE(QuitEditor(editor)) << c.Wait << "\n" << editor.ScreenText();
  }
}

}  // namespace
