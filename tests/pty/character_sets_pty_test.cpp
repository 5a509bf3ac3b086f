// Shift+F1 ... Shift+F10 as each family of terminals sends them: every one
// types its character of the first built-in set, in order.
#include <gtest/gtest.h>

#include <string>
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

}  // namespace
