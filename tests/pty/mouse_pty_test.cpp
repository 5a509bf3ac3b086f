// The mouse end to end: a real terminal's SGR reports reach the editor, and
// the terminal is asked for them only while the editor runs and only where
// it can send them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

// Whether the program left the private mode set: its last set comes after
// its last reset.
bool ModeLeftSet(const std::string& raw, int mode) {
  const std::string number = "\033[?" + std::to_string(mode);
  const std::size_t set = raw.rfind(number + "h");
  const std::size_t reset = raw.rfind(number + "l");
  return set != std::string::npos && (reset == std::string::npos || reset < set);
}

bool AskedForMouse(const std::string& raw) {
  return raw.find("\033[?1002h") != std::string::npos || raw.find("\033[?1006h") != std::string::npos;
}

bool TrackingOn(PtySession& editor) {
  return editor.MouseTracking() == 2 && ModeLeftSet(editor.RawOutput(), 1002) &&
         ModeLeftSet(editor.RawOutput(), 1006);
}

bool TrackingOff(PtySession& editor) {
  return editor.MouseTracking() == 0 && !ModeLeftSet(editor.RawOutput(), 1002) &&
         !ModeLeftSet(editor.RawOutput(), 1006);
}

TEST(MousePty, TrackingIsOnWhileTheEditorRunsAndOffAfterEveryWayOut) {
  // The quit question, then each signal that ends the editor.
  for (int sig : {0, SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    const char* way = sig == 0 ? "F10 Y" : strsignal(sig);
    ScratchDir scratch;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
    ASSERT_TRUE(FirstFrameShown(editor)) << way << "\n" << editor.ScreenText();
    EXPECT_TRUE(TrackingOn(editor)) << way;
    if (sig == 0) {
      EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
    } else {
      editor.Signal(sig);
      EXPECT_EQ(editor.WaitExit(), 128 + sig) << way;
    }
    EXPECT_TRUE(TrackingOff(editor)) << way;
    EXPECT_TRUE(editor.Cooked()) << way;
  }
}

TEST(MousePty, TrackingIsOffWhileStoppedAndOnAgainAfterContinue) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  ASSERT_TRUE(TrackingOn(editor));
  editor.Signal(SIGTSTP);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.Cooked() && !editor.AltScreen(); })) << editor.ScreenText();
  EXPECT_TRUE(TrackingOff(editor));
  editor.Signal(SIGCONT);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.AltScreen() && !editor.Cooked(); }));
  EXPECT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  EXPECT_TRUE(TrackingOn(editor));
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  EXPECT_TRUE(TrackingOff(editor));
}

TEST(MousePty, NothingIsAskedOfTheLinuxConsoleOrATerminalWithoutXtermReports) {
  // Both have colours, so the editor runs; neither sends SGR reports.
  for (const char* term : {"linux", "ansi"}) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = term;
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << term << "\n" << editor.ScreenText();
    EXPECT_FALSE(AskedForMouse(editor.RawOutput())) << term;
    EXPECT_EQ(editor.MouseTracking(), 0) << term;
    EXPECT_TRUE(QuitEditor(editor)) << term << "\n" << editor.ScreenText();
  }
}

TEST(MousePty, TheViewerAsksForNothing) {
  ScratchDir scratch;
  scratch.Write("BOX.BIN", BlockFile(1, 2, BlockCells("AB", 0x1E)));
  PtySession viewer(ZENVIEW_BIN, {"BOX.BIN"}, OptionsIn(scratch));
  EXPECT_EQ(viewer.WaitExit(), 0) << viewer.ScreenText();
  EXPECT_FALSE(AskedForMouse(viewer.RawOutput()));
}

TEST(MousePty, ReportsCutAcrossReadsAreNeverTyped) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  // A wheel turn (which does nothing) cut in pieces, one pause longer than
  // the lone-Esc wait; then two in one read.
  const std::vector<std::pair<std::string, int>> pieces = {
      {"\033", 10}, {"[", 10}, {"<6", 120}, {"4;3", 10}, {"0;5", 10}, {"M", 0}};
  for (const auto& [bytes, pauseMs] : pieces) {
    editor.Type(bytes);
    usleep(static_cast<useconds_t>(pauseMs) * 1000);
  }
  editor.Type("\033[<65;30;5M\033[<64;30;5M");
  // A key in the same read as a report would be a key typed ahead.
  editor.WaitQuiet(100);
  editor.Type("x");
  ASSERT_TRUE(editor.WaitForText(1, 1, "x+")) << editor.ScreenText();
  EXPECT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  for (int row = 1; row < 25; ++row) {
    const std::string text = editor.TrimmedRowText(row);
    EXPECT_TRUE(text.empty() || (row == 1 && text == "x+")) << row << ": " << text;
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
