// The terminal front end to end: the real programs in a pseudo-terminal,
// typed at as different terminals type, read back as libvterm shows them.
#include <gtest/gtest.h>

#include <cctype>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "console/cp437.h"
#include "console/terminal_output.h"
#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/no_terminal_run.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

// The last SGR sequence the program sent.
std::string LastSgr(const std::string& raw) {
  std::string last;
  for (std::size_t at = raw.find("\033["); at != std::string::npos; at = raw.find("\033[", at + 1)) {
    std::size_t end = at + 2;
    while (end < raw.size() && (std::isdigit(static_cast<unsigned char>(raw[end])) || raw[end] == ';')) ++end;
    if (end < raw.size() && raw[end] == 'm') last = raw.substr(at, end + 1 - at);
  }
  return last;
}

TEST(TerminalFrontPty, KeysOfSeveralTerminalsMoveTheEditorsCursor) {
  struct Case {
    const char* Terminal;
    std::vector<std::string> Keys;
    const char* Position;
  };
  const Case cases[] = {
      {"xterm Right", {"\033[C"}, "1,2"},
      {"xterm application Right", {"\033OC"}, "1,2"},
      {"xterm Down", {"\033[B"}, "2,1"},
      {"VTE application Down", {"\033OB"}, "2,1"},
      {"xterm Left wraps", {"\033[D"}, "1,80"},
      {"application Up wraps", {"\033OA"}, "24,1"},
      {"xterm End", {"\033[F"}, "1,80"},
      {"application End", {"\033OF"}, "1,80"},
      {"Linux console and tmux End", {"\033[4~"}, "1,80"},
      {"rxvt End", {"\033[8~"}, "1,80"},
      {"xterm End then Home", {"\033[F", "\033[H"}, "1,1"},
      {"Linux console Home", {"\033[4~", "\033[1~"}, "1,1"},
      {"rxvt Home", {"\033[8~", "\033[7~"}, "1,1"},
      {"xterm Ctrl+End", {"\033[1;5F"}, "24,80"},
      {"rxvt Ctrl+End", {"\033[8^"}, "24,80"},
      {"rxvt Ctrl+Home", {"\033[8^", "\033[7^"}, "1,1"},
      {"arrows one after another", {"\033[C", "\033[C", "\033[B"}, "2,3"},
  };
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  // A key typed before the editor waits again is thrown away, so every key
  // here moves the cursor and the next is typed once the move shows.
  auto press = [&editor](const std::string& key) {
    const std::string before = editor.RowTextFrom(25, 76);
    editor.Type(key);
    return editor.WaitFor([&] { return editor.RowTextFrom(25, 76) != before; });
  };
  for (const Case& c : cases) {
    if (!editor.RowTextFrom(25, 76).starts_with("1,1 ")) {
      if (!editor.RowTextFrom(25, 76).starts_with("24,80")) {
        ASSERT_TRUE(press(xterm::kCtrlEnd));
      }
      ASSERT_TRUE(press(xterm::kCtrlHome)) << editor.ScreenText();
    }
    for (const std::string& key : c.Keys) EXPECT_TRUE(press(key)) << c.Terminal;
    EXPECT_TRUE(PositionShown(editor, c.Position)) << c.Terminal << "\n" << editor.ScreenText();
  }
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(TerminalFrontPty, FunctionKeysInTheirSeveralFormsOpenTheQuitQuestion) {
  // F10 as xterm and the Linux console send it, and as Alt+0 for desktops
  // that keep F10 for themselves.
  for (const char* f10 : {xterm::kF10, "\0330"}) {
    ScratchDir scratch;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type(f10);
    ASSERT_TRUE(editor.WaitForText(25, 1, "QUIT: (Y/N) ?")) << editor.ScreenText();
    editor.Type("y");
    EXPECT_EQ(editor.WaitExit(), 0);
  }
}

TEST(TerminalFrontPty, ControlKeysAndUtf8ArriveAsCharacters) {
  // Raw mode: Ctrl+C, Z, \, S and Q raise no signal and stop no output;
  // the editor types them as the glyphs of their codes.
  struct Case {
    const char* Typed;
    const char* Glyph;
  };
  const Case cases[] = {
      {"\x03", "\u2665"},  // Ctrl+C: 3
      {"\x1a", "\u2192"},  // Ctrl+Z: 26
      {"\x1c", "\u221F"},  // Ctrl+\: 28
      {"\x13", "\u203C"},  // Ctrl+S: 19
      {"\x11", "\u25C4"},  // Ctrl+Q: 17
      {"\xC3\xA9", "\u00E9"},  // UTF-8 e acute: CP437 130
      {"\033", "\u2190"},      // a lone Esc after its timeout: 27
  };
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  int column = 1;
  for (const Case& c : cases) {
    editor.Type(c.Typed);
    EXPECT_TRUE(editor.WaitForText(1, column, std::string(c.Glyph) + "+")) << c.Glyph << "\n" << editor.ScreenText();
    ++column;
  }
  EXPECT_FALSE(editor.Exited());
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(TerminalFrontPty, ColoursFollowTheTerminalsDepth) {
  struct Case {
    const char* Term;
    const char* ColorTerm;
    int MarkerIndex;            // -1: direct colour
    std::uint32_t MarkerColour;  // checked for direct colour only
    int StatusIndex;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", -1, 0xAA0000, -1},
      {"xterm-256color", "24bit", -1, 0xAA0000, -1},
      {"xterm-256color", "", 124, 0, 231},
      {"xterm", "", 1, 0, 15},  // 8 colours in terminfo: the 16 SGR colours
  };
  for (const Case& c : cases) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = c.Term;
    options.ColorTerm = c.ColorTerm;
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << c.Term << " " << c.ColorTerm << "\n" << editor.ScreenText();
    ASSERT_TRUE(editor.WaitFor([&] { return editor.CellAt(1, 1).Character == U'+'; }));
    const PtyCell marker = editor.CellAt(1, 1);
    const PtyCell status = editor.CellAt(25, 3);
    EXPECT_EQ(marker.ForegroundIndex, c.MarkerIndex) << c.Term << " " << c.ColorTerm;
    EXPECT_EQ(status.ForegroundIndex, c.StatusIndex) << c.Term << " " << c.ColorTerm;
    if (c.MarkerIndex < 0) {
      EXPECT_EQ(marker.Foreground, c.MarkerColour);
      EXPECT_EQ(status.Foreground, 0xFFFFFFu);
      EXPECT_EQ(marker.Background, 0x000000u);
    }
    EXPECT_FALSE(marker.DefaultBackground) << "the page is black whatever the terminal's own colours";
    EXPECT_FALSE(marker.Blink);
    EXPECT_TRUE(QuitEditor(editor)) << c.Term << " " << c.ColorTerm << "\n" << editor.ScreenText();
  }
}

TEST(TerminalFrontPty, EveryWayOutRestoresTheTerminal) {
  for (int sig : {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGABRT}) {
    ScratchDir scratch;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
    ASSERT_TRUE(FirstFrameShown(editor)) << strsignal(sig) << "\n" << editor.ScreenText();
    ASSERT_TRUE(editor.AltScreen());
    ASSERT_FALSE(editor.Cooked());
    editor.Signal(sig);
    EXPECT_EQ(editor.WaitExit(), 128 + sig) << strsignal(sig);
    EXPECT_TRUE(editor.Cooked()) << strsignal(sig);
    EXPECT_TRUE(editor.CursorVisible()) << strsignal(sig);
    EXPECT_FALSE(editor.AltScreen()) << strsignal(sig);
    EXPECT_EQ(LastSgr(editor.RawOutput()), "\033[0m") << strsignal(sig);
  }
}

TEST(TerminalFrontPty, SmallTerminalFollowsTheCursorAndKeepsTheBottomLine) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch, 20, 60));
  // The status line shows its right end, the pen and the position, on the
  // last row: its columns 21 to 80 on the terminal's 60.
  ASSERT_TRUE(editor.WaitForText(20, 56, "1,1  ")) << editor.ScreenText();
  EXPECT_EQ(editor.RowTextFrom(20, 43).substr(0, 10), "PgDn-PenDn") << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(1, 1).Character, U'+');

  // Row 24, column 80: the view scrolls both ways; the status line stays last.
  editor.Type(xterm::kCtrlEnd);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(19, 60).Character == U'+'; })) << editor.ScreenText();
  // Column 76 of the status line is column 56 of a view that starts at 21.
  EXPECT_TRUE(editor.WaitForText(20, 56, "24,80")) << editor.ScreenText();

  editor.Type("A");  // typed at (24,80); the cursor wraps to (24,1)
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(19, 1).Character == U'+'; })) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitForText(20, 56, "24,1 ")) << "the page is in view from column 1, the status line's end too\n"
                                                   << editor.ScreenText();

  // Grown to the whole screen: everything where the screen has it.
  editor.Resize(25, 80);
  EXPECT_TRUE(editor.WaitForText(25, 76, "24,1")) << editor.ScreenText();
  EXPECT_TRUE(editor.WaitFor([&] { return editor.CellAt(24, 80).Character == U'A'; })) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(24, 1).Character, U'+');

  // And shrunk again: the prompt of the quit question is on the last row.
  editor.Resize(10, 40);
  editor.Type(xterm::kF10);
  EXPECT_TRUE(editor.WaitForText(10, 1, "QUIT: (Y/N) ?")) << editor.ScreenText();
  editor.Type("y");
  EXPECT_EQ(editor.WaitExit(), 0);
  EXPECT_TRUE(editor.Cooked());
}

TEST(TerminalFrontPty, WithoutAColourTerminalTheEditorRefuses) {
  for (const char* term : {"dumb", "", "vt100", "no-such-terminal"}) {
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = term;
    PtySession editor(ZENTILE_BIN, {}, options);
    EXPECT_EQ(editor.WaitExit(), 1) << "TERM=" << term;
    EXPECT_EQ(editor.TrimmedRowText(1), "ERROR! Color VGA required.") << editor.ScreenText();
    EXPECT_FALSE(editor.AltScreen());
    EXPECT_TRUE(editor.Cooked());
  }
}

TEST(TerminalFrontPty, ATerminalUnknownToTerminfoIsTakenAtItsColorTermWord) {
  ScratchDir scratch;
  PtySession::Options options = OptionsIn(scratch);
  options.Term = "no-such-terminal";
  options.ColorTerm = "truecolor";
  PtySession editor(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  EXPECT_EQ(editor.CellAt(25, 3).Foreground, 0xFFFFFFu);
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(TerminalFrontPty, WithNoTerminalAtAllBothProgramsRefuse) {
  struct Case {
    const char* Binary;
    const char* Refusal;
  };
  const Case cases[] = {
      {ZENTILE_BIN, "ERROR! Color VGA required.\r\n"},
      {ZENVIEW_BIN, "ERROR! Color monitor required.\r\n"},
  };
  for (const Case& c : cases) {
    const NoTerminalRun run = RunWithoutTerminal(c.Binary, {"x"});
    EXPECT_EQ(run.ExitCode, 1) << c.Binary;
    EXPECT_EQ(run.Stdout, c.Refusal) << c.Binary;
  }
}

// A package check or CI asks with no terminal and reads a pipe; on a terminal
// the answer is a line where the cursor was, the screen as it was.
TEST(TerminalFrontPty, HelpAndVersionAnswerWithOrWithoutATerminal) {
  struct Case {
    const char* Binary;
    const char* Option;
    const char* FirstLine;
  };
  const Case cases[] = {
      {ZENTILE_BIN, "--version", "zentile " ZEN_VERSION},
      {ZENTILE_BIN, "--help", "SYNTAX: ZENTILE [filename] [option]"},
      {ZENTILE_BIN, "-h", "SYNTAX: ZENTILE [filename] [option]"},
      {ZENVIEW_BIN, "--version", "zenview " ZEN_VERSION},
      {ZENVIEW_BIN, "--help", "Syntax  : ZENView filename [row,col] [mode]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Binary) + " " + c.Option);
    const NoTerminalRun run = RunWithoutTerminal(c.Binary, {c.Option});
    EXPECT_EQ(run.ExitCode, 0);
    EXPECT_EQ(run.Stdout.substr(0, run.Stdout.find('\r')), c.FirstLine);

    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Preamble = "earlier line\r\n$ ";
    PtySession program(c.Binary, {c.Option}, options);
    EXPECT_EQ(program.WaitExit(), 0);
    EXPECT_EQ(program.TrimmedRowText(1), "earlier line") << program.ScreenText();
    EXPECT_EQ(program.RowTextFrom(2, 3).substr(0, std::strlen(c.FirstLine)), c.FirstLine) << program.ScreenText();
    EXPECT_EQ(program.RawOutput().find("\033[2J"), std::string::npos) << "the screen is not cleared";
    EXPECT_FALSE(program.AltScreen());
    EXPECT_TRUE(program.Cooked());
  }
}

// argv[0] is the caller's to choose, control bytes and all; the refusal line
// names the program by it, shown and never obeyed.
TEST(TerminalFrontPty, TheRefusalShowsTheProgramsNameEscaped) {
  ScratchDir scratch;
  const std::string name = scratch.Path() + "/zen\033]0;PWN\007tile";
  ASSERT_EQ(symlink(ZENTILE_BIN, name.c_str()), 0);
  PtySession::Options options = OptionsIn(scratch);
  options.Term = "dumb";
  PtySession editor(name, {}, options);
  EXPECT_EQ(editor.WaitExit(), 1);
  EXPECT_EQ(editor.TrimmedRowText(2).substr(0, 28), "zen\\x1b]0;PWN\\x07tile: TERM=") << editor.ScreenText();
  EXPECT_EQ(editor.RawOutput().find("\033]0;PWN"), std::string::npos);
}

TEST(TerminalFrontPty, ViewerDrawsInPlaceAndLeavesTheRestAndTheCursor) {
  ScratchDir scratch;
  scratch.Write("PIC.BIN", BlockFile(2, 3, BlockCells("ABCDEF", 0x1E)));
  PtySession::Options options = OptionsIn(scratch);
  options.Preamble = "line one\r\nline two\r\n$ ";
  PtySession viewer(ZENVIEW_BIN, {"pic", "2,5"}, options);
  EXPECT_EQ(viewer.WaitExit(), 0);
  EXPECT_EQ(viewer.TrimmedRowText(1), "line one");
  EXPECT_EQ(viewer.TrimmedRowText(2), "lineABCo");
  EXPECT_EQ(viewer.TrimmedRowText(3), "$   DEF");
  EXPECT_EQ(viewer.CursorRow(), 3);
  EXPECT_EQ(viewer.CursorColumn(), 3);
  EXPECT_FALSE(viewer.AltScreen());
  EXPECT_TRUE(viewer.CellAt(2, 8).DefaultForeground) << "a cell it did not draw keeps its colours";
  EXPECT_FALSE(viewer.CellAt(2, 5).DefaultBackground);
  EXPECT_EQ(viewer.CellAt(2, 5).BackgroundIndex, NearestXterm256(1));
}

TEST(TerminalFrontPty, ViewerDrawsNothingOutsideTheTerminal) {
  // A 10 x 20 terminal, a 3 x 3 block at row 9, column 19: four cells show,
  // the rest would pile up on the last row or scroll the screen.
  ScratchDir scratch;
  scratch.Write("PIC.BIN", BlockFile(3, 3, BlockCells("ABCDEFGHI", 0x07)));
  PtySession::Options options = OptionsIn(scratch, 10, 20);
  options.Preamble = "top line\r\n";
  PtySession viewer(ZENVIEW_BIN, {"pic", "9,19"}, options);
  EXPECT_EQ(viewer.WaitExit(), 0);
  EXPECT_EQ(viewer.TrimmedRowText(1), "top line") << viewer.ScreenText();
  EXPECT_EQ(viewer.RowTextFrom(9, 19), "AB");
  EXPECT_EQ(viewer.RowTextFrom(10, 19), "DE");
  EXPECT_EQ(viewer.TrimmedRowText(8), "");
  EXPECT_EQ(viewer.CursorRow(), 2);
  EXPECT_EQ(viewer.CursorColumn(), 1);
}

TEST(TerminalFrontPty, ViewerClearsOnlyWhenItsFormChanges) {
  ScratchDir scratch;
  scratch.Write("PIC.BIN", BlockFile(1, 2, BlockCells("XY", 0x4F)));
  PtySession::Options options = OptionsIn(scratch);
  options.Preamble = "old text\r\n";
  PtySession viewer(ZENVIEW_BIN, {"pic", "2,2", "/43"}, options);
  EXPECT_EQ(viewer.WaitExit(), 0);
  EXPECT_EQ(viewer.TrimmedRowText(1), "") << viewer.ScreenText();
  EXPECT_EQ(viewer.TrimmedRowText(2), " XY") << viewer.ScreenText();
  EXPECT_TRUE(viewer.CellAt(2, 1).DefaultBackground) << "cleared cells keep the terminal's own colours";

  // Its syntax text comes after a clear, from the top.
  PtySession syntax(ZENVIEW_BIN, {}, options);
  EXPECT_EQ(syntax.WaitExit(), 1);
  EXPECT_EQ(syntax.TrimmedRowText(1), "Syntax  : ZENView filename [row,col] [mode]") << syntax.ScreenText();
}

TEST(TerminalFrontPty, StopAndContinueGiveTheTerminalBackAndTakeItAgain) {
  ScratchDir scratch;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Signal(SIGTSTP);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.Cooked() && !editor.AltScreen(); })) << editor.ScreenText();
  EXPECT_TRUE(editor.CursorVisible());
  EXPECT_TRUE(editor.WaitFor([&] { return editor.Stopped(); }));
  editor.Signal(SIGCONT);
  EXPECT_TRUE(editor.WaitFor([&] { return editor.AltScreen() && !editor.Cooked(); }));
  EXPECT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  EXPECT_FALSE(editor.CursorVisible());
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(TerminalFrontPty, NothingOfARunawaySequenceIsTyped) {
  const std::string runaways[] = {
      "\033[" + std::string(200, ';') + "A",      // past the 64 bytes of any key
      "\033]" + std::string(700, 'a') + "\033\\",  // past the 512 bytes of any answer
  };
  for (const std::string& runaway : runaways) {
    ScratchDir scratch;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(scratch));
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type(runaway);
    editor.WaitQuiet(200);
    editor.Type("x");
    EXPECT_TRUE(PositionShown(editor, 1, 2)) << runaway.substr(0, 2) << "\n" << editor.ScreenText();
    EXPECT_EQ(editor.TrimmedRowText(1), "x+") << runaway.substr(0, 2);
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

}  // namespace
