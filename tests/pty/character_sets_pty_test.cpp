// Shift+F1 ... Shift+F10 as each family of terminals sends them: every one
// types its character of the first built-in set, in order.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

// The first built-in set as the terminal shows it: █▀▄▌▐░▒▓■·
const char kFirstSet[] = "\u2588\u2580\u2584\u258C\u2590\u2591\u2592\u2593\u25A0\u00B7";

const std::vector<std::string> kXtermForm = {"\033[1;2P",  "\033[1;2Q",  "\033[1;2R",  "\033[1;2S",  "\033[15;2~",
                                             "\033[17;2~", "\033[18;2~", "\033[19;2~", "\033[20;2~", "\033[21;2~"};

TEST(CharacterSetsPty, ShiftFunctionKeysAsEachTerminalSendsThem) {
  const struct {
    const char* Name;
    const char* Term;
    std::vector<std::string> Keys;
  } terminals[] = {
      {"xterm", "xterm-256color", kXtermForm},
      {"VTE", "xterm-256color", kXtermForm},  // GNOME Terminal and friends send xterm's form
      {"kitty", "xterm-kitty",
       {"\033[1;2P", "\033[1;2Q", "\033[13;2~", "\033[1;2S", "\033[15;2~", "\033[17;2~", "\033[18;2~", "\033[19;2~",
        "\033[20;2~", "\033[21;2~"}},
      {"rxvt-unicode", "rxvt-unicode-256color",
       {"\033[23~", "\033[24~", "\033[25~", "\033[26~", "\033[28~", "\033[29~", "\033[31~", "\033[32~", "\033[33~",
        "\033[34~"}},
      {"tmux", "tmux-256color", kXtermForm},
  };
  for (const auto& t : terminals) {
    SCOPED_TRACE(t.Name);
    ScratchDir scratch;
    PtySession::Options options = OptionsIn(scratch);
    options.Term = t.Term;
    options.Env.push_back("XDG_CONFIG_HOME=" + scratch.Path());  // no sets of the user's
    PtySession editor(ZENTILE_BIN, {}, options);
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    for (std::size_t i = 0; i < t.Keys.size(); ++i) {
      editor.Type(t.Keys[i]);
      ASSERT_TRUE(PositionShown(editor, 1, static_cast<int>(i) + 2)) << i << "\n" << editor.ScreenText();
    }
    EXPECT_EQ(editor.RowText(1).substr(0, std::string(kFirstSet).size()), kFirstSet) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

TEST(CharacterSetsPty, OnTheLinuxConsoleF11AndF12AreShiftF1AndF2AndAltGReachesTheRest) {
  ScratchDir scratch;
  PtySession::Options options = OptionsIn(scratch);
  options.Term = "linux";
  options.Env.push_back("XDG_CONFIG_HOME=" + scratch.Path());
  PtySession editor(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("\033[23~");
  ASSERT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  editor.Type("\033[24~");
  ASSERT_TRUE(PositionShown(editor, 1, 3)) << editor.ScreenText();
  editor.Type("\033g");
  // The set waits on the bottom line, without the position field.
  ASSERT_TRUE(editor.WaitFor([&] { return editor.CellAt(25, 76).Character == U' '; })) << editor.ScreenText();
  ASSERT_TRUE(editor.WaitForText(25, 2, "Set 1/")) << editor.ScreenText();
  editor.Type("0");
  ASSERT_TRUE(PositionShown(editor, 1, 4)) << editor.ScreenText();
  EXPECT_EQ(editor.RowText(1).substr(0, 8), "\u2588\u2580\u00B7");
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

TEST(CharacterSetsPty, AMalformedSetsFileGivesOneLineUnderTheBannerAfterTheQuit) {
  ScratchDir scratch;
  std::filesystem::create_directories(scratch.Path() + "/zentile");
  scratch.Write("zentile/sets", "abcdefghij\nnot ten\n");
  PtySession::Options options = OptionsIn(scratch);
  options.Env.push_back("XDG_CONFIG_HOME=" + scratch.Path());
  PtySession editor(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  ASSERT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  EXPECT_TRUE(editor.TrimmedRowText(1).starts_with("ZENTILE 1.0")) << editor.ScreenText();
  // The line is longer than a row: it wraps onto the next.
  std::string line = editor.RowText(2) + editor.RowText(3);
  line.erase(line.find_last_not_of(' ') + 1);
  EXPECT_EQ(line, "zentile: " + scratch.Path() +
                                          "/zentile/sets line 2 is not ten CP437 characters in UTF-8; the "
                                          "built-in character sets were used.")
      << editor.ScreenText();
}

// A real tmux between the keys and the editor: whatever tmux makes of
// Shift+F1-F10 for its pane is what the editor must read.
TEST(CharacterSetsPty, ShiftFunctionKeysThroughARealTmux) {
  if (!Shell("command -v tmux")) GTEST_SKIP() << "tmux is not installed";
  ScratchDir dir;
  ScratchDir server;
  const std::string tmux = "tmux -S " + server.Path() + "/socket -f /dev/null";
  // Started in the scratch directory: the kill at the end hangs up an
  // editor whose page changed, and its rescue lands there.
  ASSERT_TRUE(Shell(tmux + " new-session -d -s sets -x 80 -y 25 -c " + dir.Path() + " 'env XDG_CONFIG_HOME=" +
                    dir.Path() + " " +
                    ZENTILE_BIN + "'"));
  const auto pane = [&] { return Shell(tmux + " capture-pane -p -t sets").value_or(""); };
  EXPECT_TRUE(Eventually([&] { return pane().find("1,1") != std::string::npos; })) << pane();
  // One key at a time: the editor drops keys typed ahead.
  for (int n = 1; n <= 10; ++n) {
    ASSERT_TRUE(Shell(tmux + " send-keys -t sets S-F" + std::to_string(n)));
    const std::string position = "1," + std::to_string(n + 1);
    ASSERT_TRUE(Eventually([&] { return pane().find(position) != std::string::npos; })) << n << "\n" << pane();
  }
  EXPECT_TRUE(pane().starts_with(std::string(kFirstSet) + "+")) << pane();
  Shell(tmux + " kill-server");
}

}  // namespace
