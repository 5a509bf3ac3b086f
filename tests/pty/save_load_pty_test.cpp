// The real editor in a terminal saves a drawn rectangle with F9 F1, loads it
// elsewhere with F9 F2 and quits; the real viewer then shows the same file
// with the same glyphs and colours.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "pty/support/xterm_keys.h"

namespace {

using namespace xterm;

// What a cell looks like. A blank shows no foreground, so a blank's
// foreground is whatever colour the terminal last had and is not compared.
struct Glyph {
  char32_t Character;
  std::uint32_t Foreground, Background;
  bool operator==(const Glyph& other) const {
    return Character == other.Character && Background == other.Background &&
           (Character == U' ' || Foreground == other.Foreground);
  }
};

std::ostream& operator<<(std::ostream& out, const Glyph& glyph) {
  return out << "U+" << std::hex << static_cast<std::uint32_t>(glyph.Character) << " fg " << glyph.Foreground
             << " bg " << glyph.Background << std::dec;
}

std::vector<Glyph> Region(PtySession& session, int top, int left, int height, int width) {
  std::vector<Glyph> glyphs;
  for (int row = top; row < top + height; ++row)
    for (int column = left; column < left + width; ++column) {
      const PtyCell cell = session.CellAt(row, column);
      glyphs.push_back(Glyph{cell.Character, cell.Foreground, cell.Background});
    }
  return glyphs;
}

constexpr int kTop = 2, kLeft = 2, kHeight = 3, kWidth = 9;

TEST(SaveLoadPty, SavedRectangleLoadsElsewhereAndShowsInTheViewer) {
  ScratchDir directory;
  const PtySession::Options options = OptionsIn(directory);
  PtySession editor(ZENTILE_BIN, {}, options);
  ASSERT_TRUE(FirstFrameShown(editor, 10000)) << editor.ScreenText();

  // Yellow on blue, then a word, a double line and three shades.
  Press(editor, kF2);
  Press(editor, kF1);
  TypeText(editor, "14");
  Press(editor, kEnter);
  Press(editor, kF2);
  Press(editor, kF2);
  TypeText(editor, "1");
  Press(editor, kEnter);
  Press(editor, kDown);
  Press(editor, kRight);
  TypeText(editor, "ZENTILE!!");
  Press(editor, kDown);
  Press(editor, kHome);
  Press(editor, kRight);
  Press(editor, kF4);
  Press(editor, kF2);   // double lines
  Press(editor, kRight, 8);
  Press(editor, kF4);   // drawing off
  Press(editor, kDown);
  Press(editor, kHome);
  Press(editor, kRight);
  TypeText(editor, "#");
  Press(editor, "\xe2\x96\x91");  // light shade, typed as UTF-8
  Press(editor, "\xe2\x96\x93");  // dark shade
  // The cursor marker away from the rectangle before it is read.
  Press(editor, kDown, 6);
  editor.WaitQuiet(150, 3000);
  const std::vector<Glyph> drawn = Region(editor, kTop, kLeft, kHeight, kWidth);
  ASSERT_EQ(drawn[0].Character, U'Z') << editor.ScreenText();
  ASSERT_EQ(drawn[2 * kWidth + 1].Character, U'\u2591') << editor.ScreenText();

  // F9 F1: the name, then the corners (2,2) and (4,10).
  Press(editor, kF9);
  Press(editor, kF1);
  ASSERT_TRUE(editor.WaitForText(25, 1, "FileName: ")) << editor.ScreenText();
  TypeText(editor, "PIC.BIN");
  Press(editor, kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to Upper-Left corner")) << editor.ScreenText();
  Press(editor, kCtrlHome);
  Press(editor, kDown);
  Press(editor, kRight);
  Press(editor, kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "Move to the Diagonally Opposite corner")) << editor.ScreenText();
  Press(editor, kDown, 2);
  Press(editor, kRight, 8);
  Press(editor, kEnter);
  ASSERT_TRUE(editor.WaitForText(25, 1, "PIC.BIN saved. Size = 9W X 3H.  Any key . . .")) << editor.ScreenText();
  Press(editor, "x");
  const std::string bytes = directory.Read("PIC.BIN");
  ASSERT_EQ(bytes.size(), 2u + 2 * kWidth * kHeight);
  EXPECT_EQ(bytes[0], kHeight);
  EXPECT_EQ(bytes[1], kWidth);

  // F9 F2 at (12,30): the prompt offers the saved name.
  Press(editor, kCtrlHome);
  Press(editor, kDown, 11);
  Press(editor, kRight, 29);
  Press(editor, kF9);
  Press(editor, kF2);
  ASSERT_TRUE(editor.WaitForText(25, 1, "FileName: PIC.BIN")) << editor.ScreenText();
  Press(editor, kEnter);
  Press(editor, kUp, 3);  // the marker off the loaded block
  EXPECT_TRUE(editor.WaitFor([&] { return Region(editor, 12, 30, kHeight, kWidth) == drawn; }))
      << editor.ScreenText();
  // The original is still where it was.
  EXPECT_EQ(Region(editor, kTop, kLeft, kHeight, kWidth), drawn);

  Press(editor, kF10);
  Press(editor, "y");
  ASSERT_EQ(editor.WaitExit(10000), 0);

  PtySession viewer(ZENVIEW_BIN, {"PIC.BIN", "5,20"}, options);
  ASSERT_EQ(viewer.WaitExit(10000), 0) << viewer.ScreenText();
  EXPECT_EQ(Region(viewer, 5, 20, kHeight, kWidth), drawn) << viewer.ScreenText();
}

}  // namespace
