// Esc typed just before another key, a paste or a click: within the wait
// that lets a slow link's cut sequence join, but in a read of its own, so
// it is an Esc, and what follows is what it is.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

constexpr char kPasteStart[] = "\033[200~";
constexpr char kPasteEnd[] = "\033[201~";
// Esc as a glyph on the page.
constexpr char kEscGlyph[] = "\u2190";

// Esc, then the rest 30 ms later: well within the wait for a cut sequence.
void EscThenSoon(PtySession& editor, const std::string& rest) {
  editor.Type(xterm::kEscape);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  editor.Type(rest);
}

TEST(EscKeyPty, AnEscJustBeforeAKeyIsAnEscAndThatKey) {
  const struct {
    const char* Name;
    std::string Before;  // opens a dialogue, or nothing
    std::string After;   // what comes 30 ms after the Esc
    const char* RowOne;  // row 1 once it is done
    int Row;             // where the cursor then is
    int Column;
  } cases[] = {
      // Was Alt+Z, an undo.
      {"in the loop: Esc is placed, and z", "", "z", "\u2190z+", 1, 3},
      // Was Alt+2, F2 in the colour menu: the background chooser.
      {"the colour menu closes, and 2 is placed", xterm::kF2, "2", "2+", 1, 2},
      // Was swallowed with the paste's start, and the line end taken as
      // Enter: a file was loaded.
      {"the file name prompt closes, and the paste goes onto the page", std::string(xterm::kF9) + xterm::kF2,
       std::string(kPasteStart) + "LOGO\r" + kPasteEnd, "LOGO", 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    dir.Write("LOGO.BIN", std::string("\x01\x01X\x4F", 4));
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    if (!c.Before.empty()) {
      for (std::size_t at = 0; at < c.Before.size(); at += 5) {
        const std::size_t before = editor.RawOutput().size();
        editor.Type(c.Before.substr(at, 5));
        ASSERT_TRUE(editor.WaitFor([&] { return editor.RawOutput().size() > before; })) << editor.ScreenText();
        editor.WaitQuiet(50);
      }
      ASSERT_FALSE(StatusLineShown(editor, 25, 100)) << editor.ScreenText();
    }
    EscThenSoon(editor, c.After);
    ASSERT_TRUE(StatusLineShown(editor)) << editor.ScreenText();
    EXPECT_TRUE(PositionShown(editor, c.Row, c.Column)) << editor.ScreenText();
    EXPECT_TRUE(editor.WaitQuiet(200));
    EXPECT_EQ(editor.TrimmedRowText(1), c.RowOne) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

TEST(EscKeyPty, AnEscJustBeforeAClickIsAnEscAndTheClick) {
  ScratchDir dir;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  EscThenSoon(editor, "\033[<0;10;5M\033[<0;10;5m");
  EXPECT_TRUE(PositionShown(editor, 5, 10)) << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(1), kEscGlyph) << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

// Sent as one write, as a terminal sends Alt with a key, it stays Alt.
TEST(EscKeyPty, AnAltKeyInOneReadStaysAnAltKey) {
  ScratchDir dir;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("a");
  ASSERT_TRUE(PositionShown(editor, 1, 2)) << editor.ScreenText();
  editor.Type("\033z");  // Alt+Z: undo
  EXPECT_TRUE(PositionShown(editor, 1, 1)) << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(1), "+") << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
