// Keys that arrive together, as over ssh or from a terminal without
// bracketed paste, are keys pressed during the editor's wait: every one of
// the read that ends it is taken, in order. (Keys that waited while the
// editor was busy are still dropped; the reader's own tests cut the reads.)
#include <gtest/gtest.h>

#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

TEST(TypeAheadPty, EveryKeyOfTheReadThatEndsTheWaitIsTaken) {
  const struct {
    const char* Name;
    std::string Burst;  // sent in one write while the editor waits
    int Column;         // where the cursor then stands on row 1
    const char* Row;    // row 1 once the burst and then "q" are done
  } cases[] = {
      {"characters", "QUICKTYPING", 12, "QUICKTYPINGq+"},
      {"arrows", std::string(xterm::kRight) + xterm::kRight + xterm::kRight, 4, "   q+"},
      {"a character after an arrow", std::string(xterm::kRight) + "z", 3, " zq+"},
      {"Ctrl+J is character 10, not Enter", "a\nb", 4, "a\xE2\x97\x99" "bq+"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScratchDir dir;
    PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
    ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
    editor.Type(c.Burst);
    ASSERT_TRUE(PositionShown(editor, 1, c.Column)) << editor.ScreenText();
    editor.Type("q");
    ASSERT_TRUE(PositionShown(editor, 1, c.Column + 1)) << editor.ScreenText();
    EXPECT_EQ(editor.TrimmedRowText(1), c.Row) << editor.ScreenText();
    EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
  }
}

// Pasted where the terminal does not mark a paste: every character of it is
// a key, its line ends too (in the loop Enter places character 13).
TEST(TypeAheadPty, AnUnbracketedPasteIsTypedWhole) {
  ScratchDir dir;
  PtySession editor(ZENTILE_BIN, {}, OptionsIn(dir));
  ASSERT_TRUE(FirstFrameShown(editor)) << editor.ScreenText();
  editor.Type("one\rtwo\rsix");
  ASSERT_TRUE(PositionShown(editor, 1, 12)) << editor.ScreenText();
  EXPECT_EQ(editor.TrimmedRowText(1), "one\u266Atwo\u266Asix+") << editor.ScreenText();
  EXPECT_TRUE(QuitEditor(editor)) << editor.ScreenText();
}

}  // namespace
