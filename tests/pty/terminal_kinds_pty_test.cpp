// Where terminals differ from a PC screen: no alternate screen, TERM names
// that terminfo does not know, xterm's eighth-bit Alt, the lone Esc, and
// the keys a desktop or console keeps for itself.
#include <gtest/gtest.h>

#include <chrono>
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

const char kBanner[] = "ZENTILE 1.0 - screen block editor for 80-column text screens";

TEST(TerminalKindsPty, QuitWithoutAnAlternateScreenLeavesTheBannerOnAClearScreen) {
  // ESC [ ? 1049 h brings no second screen here, as on the Linux console; the
  // cursor is still saved and put back, so the banner starts where it was.
  const struct {
    const char* Preamble;
    int BannerRow;
  } cases[] = {
      {"", 1},
      {"earlier output\r\n", 2},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.AltScreen = false;
    options.Preamble = c.Preamble;
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type("Q");
    ASSERT_TRUE(editor.WaitForText(1, 1, "Q+")) << editor.ScreenText();
    ASSERT_TRUE(QuitEditor(editor)) << editor.ScreenText();
    EXPECT_FALSE(editor.AltScreen());
    EXPECT_EQ(editor.TrimmedRowText(c.BannerRow), kBanner) << editor.ScreenText();
    EXPECT_EQ(editor.CursorRow(), c.BannerRow + 1);
    EXPECT_EQ(editor.CursorColumn(), 1);
    // Nothing of the picture, the status line or the last prompt is left.
    for (int row = 1; row <= editor.Rows(); ++row) {
      if (row == c.BannerRow) continue;
      EXPECT_EQ(editor.TrimmedRowText(row), "") << "row " << row << "\n" << editor.ScreenText();
    }
  }
}

TEST(TerminalKindsPty, TheEditorsSyntaxTextStartsOnAClearedScreen) {
  for (const bool altScreen : {true, false}) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.AltScreen = altScreen;
    options.Preamble = "old text\r\nmore old text\r\n";
    PtySession syntax(ZENTILE_BIN, {"?"}, options);
    EXPECT_EQ(syntax.WaitExit(), 0);
    EXPECT_EQ(syntax.TrimmedRowText(1), "SYNTAX: ZENTILE [filename] [option]") << syntax.ScreenText();
    EXPECT_EQ(syntax.TrimmedRowText(11), "") << syntax.ScreenText();
    EXPECT_EQ(syntax.ScreenText().find("old text"), std::string::npos) << syntax.ScreenText();
  }
}

TEST(TerminalKindsPty, ColourTerminalsTerminfoDoesNotKnowAreTakenByName) {
  // Over ssh these often have no entry on the host; an entry, where there
  // is one, says as much.
  for (const char* term : {"xterm-kitty", "alacritty", "foot", "wezterm", "xterm-ghostty", "contour"}) {
    ScratchDir scratch;
    scratch.Write("PIC.BIN", BlockFile(1, 2, BlockCells("OK", 0x1E)));
    PtySession::Options options = OptionsIn(scratch);
    options.Term = term;
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << term << "\n" << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << term << "\n" << editor.ScreenText();

    PtySession viewer(ZENVIEW_BIN, {"pic"}, options);
    EXPECT_EQ(viewer.WaitExit(), 0) << term;
    EXPECT_EQ(viewer.RowTextFrom(1, 1).substr(0, 2), "OK") << term << "\n" << viewer.ScreenText();
  }
}

TEST(TerminalKindsPty, ARefusalKeepsItsLineAndSaysWhyOnStderr) {
  const struct {
    const char* Term;
    const char* Why;  // after "zentile: " or "zenview: "
  } cases[] = {
      {"", "TERM is not set"},
      {"dumb", "TERM=dumb: terminfo entry with 0 colours, no colour by name"},
      {"vt100", "TERM=vt100: terminfo entry with 0 colours, no colour by name"},
      {"vt220", "TERM=vt220: terminfo entry with 0 colours, no colour by name"},
      {"xterm-mono", "TERM=xterm-mono: terminfo entry with 0 colours, no colour by name"},
      {"no-such-terminal", "TERM=no-such-terminal: no terminfo entry, no colour terminal by name"},
      {"vt999", "TERM=vt999: no terminfo entry, no colour by name"},
  };
  for (const auto& c : cases) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = c.Term;
    PtySession editor(ZENTILE_BIN, {}, options);
    EXPECT_EQ(editor.WaitExit(), 1) << c.Term;
    EXPECT_EQ(editor.TrimmedRowText(1), "ERROR! Color VGA required.") << editor.ScreenText();
    EXPECT_EQ(editor.TrimmedRowText(2), std::string("zentile: ") + c.Why) << editor.ScreenText();

    PtySession viewer(ZENVIEW_BIN, {"pic"}, options);
    EXPECT_EQ(viewer.WaitExit(), 1) << c.Term;
    EXPECT_EQ(viewer.TrimmedRowText(1), "ERROR! Color monitor required.") << viewer.ScreenText();
    EXPECT_EQ(viewer.TrimmedRowText(2), std::string("zenview: ") + c.Why) << viewer.ScreenText();
  }
}

TEST(TerminalKindsPty, PasteAndEscForAltAreAskedForAndUndoneOnEveryWayOut) {
  // xterm and those that take its name get Esc-for-Alt; every terminal gets
  // bracketed paste, which one that does not know it ignores.
  const struct {
    const char* Term;
    bool EscForAlt;
  } terms[] = {
      {"xterm-256color", true},
      {"xterm", true},
      {"screen-256color", false},
  };
  for (const auto& t : terms) {
    for (int sig : {0, SIGTERM, SIGHUP, SIGINT, SIGSEGV, SIGTSTP}) {
      const std::string way = std::string(t.Term) + " " + (sig == 0 ? "F10 Y" : strsignal(sig));
      ScratchDir scratch;
      PtySession::Options options = OptionsIn(scratch);
      options.Term = t.Term;
      PtySession editor(ZENTILE_BIN, {}, options);
      ASSERT_TRUE(FirstFrameShown(editor)) << way << "\n" << editor.ScreenText();
      EXPECT_TRUE(ModeLeftSet(editor.RawOutput(), 2004)) << way;
      EXPECT_EQ(ModeLeftSet(editor.RawOutput(), 1036), t.EscForAlt) << way;
      if (sig == 0) {
        EXPECT_TRUE(QuitEditor(editor)) << way << "\n" << editor.ScreenText();
      } else if (sig == SIGTSTP) {
        editor.Signal(sig);
        EXPECT_TRUE(editor.WaitFor([&] { return editor.Cooked() && !editor.AltScreen(); })) << way;
      } else {
        editor.Signal(sig);
        EXPECT_EQ(editor.WaitExit(), 128 + sig) << way;
      }
      EXPECT_FALSE(ModeLeftSet(editor.RawOutput(), 2004)) << way;
      EXPECT_FALSE(ModeLeftSet(editor.RawOutput(), 1036)) << way;
      if (sig == SIGTSTP) {
        // Taken back, the terminal gets them again.
        editor.Signal(SIGCONT);
        EXPECT_TRUE(editor.WaitFor([&] { return ModeLeftSet(editor.RawOutput(), 2004); })) << way;
        EXPECT_EQ(ModeLeftSet(editor.RawOutput(), 1036), t.EscForAlt) << way;
        EXPECT_TRUE(FirstFrameShown(editor)) << way << "\n" << editor.ScreenText();
        EXPECT_TRUE(QuitEditor(editor)) << way << "\n" << editor.ScreenText();
        EXPECT_FALSE(ModeLeftSet(editor.RawOutput(), 2004)) << way;
      }
    }
  }
}

TEST(TerminalKindsPty, ALoneEscWaitsLongEnoughForAKeySplitBySlowLink) {
  // Only the lower bound is looked at: a busy machine makes the wait longer,
  // never shorter.
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  const auto start = std::chrono::steady_clock::now();
  editor.Type(xterm::kEscape);
  ASSERT_TRUE(editor.WaitForText(1, 1, "\u2190+")) << editor.ScreenText();  // Esc typed as character 27
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  EXPECT_GE(waited.count(), 90);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(TerminalKindsPty, AltSHidesAndShowsTheStatusLineAsAltF1Does) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  for (const char* toggle : {"\033s", "\033S", xterm::kAltF1}) {
    editor.Type(toggle);
    EXPECT_TRUE(editor.WaitFor([&] { return editor.TrimmedRowText(25).empty(); })) << toggle << "\n"
                                                                                    << editor.ScreenText();
    editor.Type(toggle);
    EXPECT_TRUE(StatusLineShown(editor)) << toggle << "\n" << editor.ScreenText();
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
