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

// The characters the bytes would put on a screen, with every escape
// sequence (CSI, or ESC and one byte) left out.
std::size_t CharactersIn(const std::string& bytes) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b && at + 1 < bytes.size() && bytes[at + 1] == '[') {
      at += 2;
      while (at < bytes.size() && !(bytes[at] >= 0x40 && bytes[at] <= 0x7e)) ++at;
    } else if (byte == 0x1b) {
      ++at;
    } else if (byte >= 0x20) {
      ++characters;
    }
  }
  return characters;
}

TEST(StalledTerminalPty, AStopInTheMiddleOfAFrameDropsItsRestAndContinuingDrawsAllAgain) {
  ScratchDir dir;
  dir.Write("PIC.BIN", ManyColoursBlock(25));
  PtySession::Options options = OptionsIn(dir);
  options.ColorTerm = "truecolor";
  PtySession editor(ZENTILE_BIN, {"PIC"}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  // A slow terminal: whole new frames of many colours, far more than it
  // holds unread, so that the editor is in the middle of writing one.
  editor.PauseOutput(true);
  for (int i = 1; i <= 6; ++i) {  // ending at 25 rows
    editor.Resize(25 + i % 2, 80);
    Sleep(50);
  }
  const std::size_t beforeTheStop = editor.RawOutput().size();
  editor.Signal(SIGTSTP);
  editor.PauseOutput(false);
  ASSERT_TRUE(editor.WaitFor([&] { return editor.Stopped(); }));
  editor.WaitQuiet(100);
  ASSERT_FALSE(editor.AltScreen());
  editor.Signal(SIGCONT);
  ASSERT_TRUE(editor.WaitFor([&] { return editor.AltScreen() && editor.TrimmedRowText(1).starts_with("+BCDEFGH"); }))
      << editor.ScreenText();
  editor.WaitQuiet(200);

  // From the restore at the stop to the screen entered again, nothing of
  // the old frame reached the shell's screen.
  const std::string& raw = editor.RawOutput();
  const std::size_t left = raw.find("\x1b[?1049l", beforeTheStop);
  ASSERT_NE(left, std::string::npos);
  const std::size_t entered = raw.find("\x1b[?1049h", left);
  ASSERT_NE(entered, std::string::npos);
  EXPECT_EQ(CharactersIn(raw.substr(left, entered - left)), 0u);
  // And the frame after it is whole: every cell of the page as it is, and
  // the cursor's marker at 1,1.
  for (int row = 1; row <= 24; ++row) {
    std::string expected;
    for (int column = 0; column < 80; ++column) expected += static_cast<char>('A' + ((row - 1) * 80 + column) % 26);
    if (row == 1) expected[0] = '+';
    EXPECT_EQ(editor.RowText(row), expected) << row;
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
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
