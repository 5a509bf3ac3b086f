// The harness itself, driven by /bin/sh, so that it is known to work before
// the programs' own pty tests lean on it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>

#include "pty/support/pty_session.h"

namespace {

// The script runs through sh -c, so the session's exit code is whatever the script exits with, and
// a script that starts with exec leaves that program in the shell's place.
std::unique_ptr<PtySession> Shell(const std::string& script,
                                  const PtySession::Options& options = PtySession::Options()) {
  return std::make_unique<PtySession>("/bin/sh", std::vector<std::string>{"-c", script}, options);
}

TEST(PtySession, ShowsUtf8AndReportsTheExitCode) {
  auto session = Shell("printf 'h\\303\\251llo \\342\\224\\200\\n'; exit 3");
  EXPECT_EQ(session->WaitExit(), 3);
  EXPECT_EQ(session->TrimmedRowText(1), "h\u00E9llo \u2500");
  EXPECT_EQ(session->RowText(1).size(), std::string("h\u00E9llo \u2500").size() + 80 - 7);
  // The start is a column, not a byte offset: the line glyph is the seventh cell although 7 bytes
  // come before it.
  EXPECT_EQ(session->RowTextFrom(1, 7), "\u2500" + std::string(73, ' '));
  EXPECT_EQ(session->CellAt(1, 2).Character, U'\u00E9');
  EXPECT_EQ(session->CellAt(1, 9).Character, U' ');
  EXPECT_EQ(session->CursorRow(), 2);
  EXPECT_EQ(session->CursorColumn(), 1);
  EXPECT_NE(session->RawOutput().find("h\xC3\xA9llo"), std::string::npos);
}

TEST(PtySession, ResolvesColoursAndBlink) {
  auto session = Shell(
      "printf '\\033[31;44mR\\033[38;2;1;2;3;48;2;250;128;7mT\\033[5mB\\033[0mN'; exit 0");
  ASSERT_EQ(session->WaitExit(), 0);
  const PtyCell indexed = session->CellAt(1, 1);
  EXPECT_EQ(indexed.Character, U'R');
  EXPECT_EQ(indexed.ForegroundIndex, 1);
  EXPECT_EQ(indexed.BackgroundIndex, 4);
  // Only the stronger channel is compared, so the exact shade given to a palette entry may change
  // without breaking this.
  EXPECT_GT(indexed.Foreground >> 16, indexed.Foreground & 0xFF);  // red
  EXPECT_GT(indexed.Background & 0xFF, indexed.Background >> 16);  // blue
  const PtyCell direct = session->CellAt(1, 2);
  EXPECT_EQ(direct.Foreground, 0x010203u);
  EXPECT_EQ(direct.Background, 0xFA8007u);
  // A colour given directly as RGB has no palette entry, which the index reports as -1.
  EXPECT_EQ(direct.ForegroundIndex, -1);
  EXPECT_FALSE(direct.Blink);
  EXPECT_TRUE(session->CellAt(1, 3).Blink);
  const PtyCell plain = session->CellAt(1, 4);
  EXPECT_FALSE(plain.Blink);
  EXPECT_TRUE(plain.DefaultForeground);
  EXPECT_TRUE(plain.DefaultBackground);
}

TEST(PtySession, TypedKeysReachTheProgramAndTheLineModesAreVisible) {
  // "ready" is printed after stty, so once it shows, raw mode is on and typed bytes are neither
  // echoed nor translated. That is also why the typed line ends in \n: raw mode would not turn \r
  // into one.
  auto session = Shell(
      "stty raw -echo; printf ready; IFS= read -r line; printf ' got:%s' \"$line\"; stty sane");
  ASSERT_TRUE(session->WaitForText(1, 1, "ready")) << session->ScreenText();
  EXPECT_FALSE(session->Cooked());
  session->Type("a\xC3\xA9\033[A\n");
  EXPECT_EQ(session->WaitExit(), 0);
  // Raw mode echoes nothing: the line comes back only through the program.
  EXPECT_EQ(session->TrimmedRowText(1), "ready got:a\u00E9");
  // An Up sequence printed on row 1 leaves no mark on the screen, so only the raw bytes prove that
  // the arrow key arrived whole.
  EXPECT_NE(session->RawOutput().find("got:a\xC3\xA9\033[A"), std::string::npos);
  EXPECT_TRUE(session->Cooked());
}

TEST(PtySession, SeesATerminalLeftInRawMode) {
  auto session = Shell("stty raw -echo; exit 0");
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_FALSE(session->Cooked());
}

TEST(PtySession, TracksTheAlternateScreenAndTheCursor) {
  // The read holds the program on the alternate screen until a key is typed, which gives the
  // checks a steady state to look at. Its echo lands there too, so the main screen comes back with
  // just its own text.
  auto session = Shell(
      "printf main; printf '\\033[?1049h\\033[?25l\\033[3;4Halt'; read x; "
      "printf '\\033[?1049l\\033[?25h'");
  ASSERT_TRUE(session->WaitForText(3, 4, "alt")) << session->ScreenText();
  EXPECT_TRUE(session->AltScreen());
  EXPECT_FALSE(session->CursorVisible());
  EXPECT_EQ(session->TrimmedRowText(1), "");
  EXPECT_EQ(session->CursorRow(), 3);
  // Three letters written from column 4 leave the cursor on column 7.
  EXPECT_EQ(session->CursorColumn(), 7);
  session->Type("\r");
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_FALSE(session->AltScreen());
  EXPECT_TRUE(session->CursorVisible());
  EXPECT_EQ(session->TrimmedRowText(1), "main");
}

TEST(PtySession, PreambleIsOnTheScreenBeforeTheProgramStarts) {
  PtySession::Options options;
  options.Rows = 10;
  options.Columns = 40;
  options.Preamble = "earlier text\r\n\033[5;3H";
  auto session = Shell("printf X; exit 0", options);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_EQ(session->TrimmedRowText(1), "earlier text");
  EXPECT_EQ(session->CellAt(5, 3).Character, U'X');
  // The preamble reaches the screen but is not counted as the program's output.
  EXPECT_EQ(session->RawOutput(), "X");
  EXPECT_EQ(session->RowText(5).size(), 40u);
}

TEST(PtySession, AnswersTheProgramsCursorPositionQuery) {
  // With min 0 time 30 a read gives up after 3 seconds, so a missing answer fails the test rather
  // than hanging it. The expected reply is 6 bytes, and ${r#?} drops its leading ESC so that the
  // rest prints as plain text.
  auto session = Shell(
      "stty raw -echo min 0 time 30; printf '\\033[3;5H\\033[6n'; "
      "r=$(dd bs=1 count=6 2>/dev/null); stty sane; printf '\\r\\nreply:%s' \"${r#?}\"");
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_EQ(session->TrimmedRowText(4), "reply:[3;5R") << session->ScreenText();
}

TEST(PtySession, ResizeReachesTheProgram) {
  // The shell runs a trap only after its current command ends, so the loop sleeps in short steps.
  // "ready" comes after the trap is set, or the resize could arrive too early to be noticed.
  auto session = Shell(
      "trap 'printf \"resized:\"; stty size; exit 0' WINCH; printf ready; "
      "while :; do sleep 0.02; done");
  ASSERT_TRUE(session->WaitForText(1, 1, "ready"));
  session->Resize(30, 100);
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_EQ(session->Rows(), 30);
  EXPECT_EQ(session->RowText(1).size(), 100u);
  EXPECT_EQ(session->TrimmedRowText(1), "readyresized:30 100") << session->ScreenText();
}

TEST(PtySession, ExitBySignalIs128PlusTheSignal) {
  // exec makes sleep the session's own process, so the signal ends it directly instead of leaving
  // it behind a shell.
  auto session = Shell("printf ready; exec sleep 30");
  ASSERT_TRUE(session->WaitForText(1, 1, "ready"));
  session->Signal(SIGTERM);
  EXPECT_EQ(session->WaitExit(), 128 + SIGTERM);
}

TEST(PtySession, WaitsEndWhenTheProgramIsGone) {
  auto session = Shell("printf done; exit 0");
  // Nothing more can come, so these answer at once instead of timing out.
  EXPECT_FALSE(session->WaitForText(1, 1, "never", 60000));
  EXPECT_TRUE(session->WaitQuiet(100, 60000));
  EXPECT_EQ(session->WaitExit(), 0);
  auto running = Shell("exec sleep 30");
  EXPECT_EQ(running->WaitExit(50), -1);  // still running: a timeout, not a code
}

TEST(PtySession, AProgramThatNeverStopsWritingCannotHoldAWait) {
  PtySession::Options small;  // cheap to scroll
  small.Rows = 4;
  small.Columns = 20;
  auto session = Shell("exec yes flood", small);
  // Output keeps arriving here, so the wait has to watch its total time and not just the gap since
  // the last byte.
  EXPECT_FALSE(session->WaitForText(1, 1, "never", 300));
  EXPECT_FALSE(session->WaitQuiet(100, 300));
  EXPECT_EQ(session->WaitExit(100), -1);
  // yes writes a bare \n; the terminal's output processing adds the \r.
  EXPECT_NE(session->RawOutput().find("flood\r\nflood"), std::string::npos);
}

TEST(PtySession, SetsTheTerminalEnvironmentAndDirectory) {
  // Set in the test's own environment to show that it does not leak into the program when the
  // options leave it out.
  setenv("COLORTERM", "truecolor", 1);
  PtySession::Options options;
  options.Term = "xterm";
  options.WorkDir = "/tmp";
  // An entry with = sets a variable, while a bare name removes it, hence the "none" expected for
  // HOME.
  options.Env = {"ZEN_HARNESS=1", "HOME"};
  // ${NAME-none} gives "none" only for an unset variable, so one that is set but empty would show
  // up as a difference.
  auto session = Shell(
      "printf '%s|%s|%s|%s|%s' \"$TERM\" \"${COLORTERM-none}\" \"$ZEN_HARNESS\" "
      "\"${HOME-none}\" \"$(pwd)\"",
      options);
  unsetenv("COLORTERM");
  EXPECT_EQ(session->WaitExit(), 0);
  EXPECT_EQ(session->TrimmedRowText(1), "xterm|none|1|none|/tmp");

  PtySession::Options bare;
  bare.Term = "";
  bare.ColorTerm = "24bit";
  auto second = Shell("printf '%s|%s' \"${TERM-none}\" \"$COLORTERM\"", bare);
  EXPECT_EQ(second->WaitExit(), 0);
  EXPECT_EQ(second->TrimmedRowText(1), "none|24bit");
}

TEST(PtySession, KeepsScrolledLinesAndCountsBells) {
  PtySession::Options options;
  options.Rows = 5;
  auto session = Shell("i=1; while [ $i -le 8 ]; do echo line$i; i=$((i+1)); done; printf '\\a'",
                       options);
  EXPECT_EQ(session->WaitExit(), 0);
  // Eight lines, each ending in a newline, put the cursor on a ninth row. A 5-row screen therefore
  // scrolls by 4, keeping line5 to line8 above an empty last row.
  ASSERT_EQ(session->Scrollback().size(), 4u);
  EXPECT_EQ(session->Scrollback().front(), "line1");
  EXPECT_EQ(session->TrimmedRowText(1), "line5");
  EXPECT_EQ(session->Bells(), 1);
}

TEST(PtySession, AMissingBinaryExitsWith127) {
  // A program that cannot be started shows up as exit code 127, as in a shell, and not as a
  // failure to construct the session.
  PtySession session("/nonexistent/zen-binary", {}, PtySession::Options());
  EXPECT_EQ(session.WaitExit(), 127);
}

}  // namespace
