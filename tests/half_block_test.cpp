// The half-block brush: the colour rule as a table, lines of pixels, and the
// brush in the whole editor with the keys and the mouse.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/headless_run.h"

namespace {

constexpr std::uint8_t kUpper = 0xDF;  // ▀
constexpr std::uint8_t kLower = 0xDC;  // ▄
constexpr std::uint8_t kFull = 0xDB;   // █
// The highest colour a background can show: 7 where bit 7 of the attribute is the blink bit, 15
// where that bit makes the background bright.
constexpr int kText = 7;
constexpr int kGraphics = 15;

// One call of SetPixel and the cell it must give. An upper half block draws its top pixel in the
// foreground and its bottom pixel in the background, a lower half block the other way round, so
// kUpper with 0x3E is colour 14 above colour 3.
struct RuleCase {
  const char* Name;
  Cell Before;
  Half Set;
  int Colour;
  int Limit;
  Cell After;
};

// With kText, a full block in 0x1E has 14 in both pixels. Setting the top to 4 leaves the bottom
// at 14, too bright for a background, so 14 becomes the foreground of a lower half block with 4
// behind it: 0x4E. Setting the top to 12 instead leaves two bright colours for one foreground: 12
// takes it, and 14 drops to 14 & 7 = 6, which gives 0x6C.
const RuleCase kRule[] = {
    {"empty cell, top set", 0, Half::Top, 14, kText, MakeCell(kUpper, 0x0E)},
    {"empty cell, bottom set", 0, Half::Bottom, 2, kText, MakeCell(kLower, 0x02)},
    {"the other pixel alike: full block, background kept", MakeCell(kUpper, 0x3E), Half::Top, 3, kText,
     MakeCell(kFull, 0x33)},
    {"both pixels the colour: full block", MakeCell(kUpper, 0x0E), Half::Bottom, 14, kText, MakeCell(kFull, 0x0E)},
    {"setting a pixel to its own colour keeps the cell", MakeCell(kUpper, 0x0E), Half::Top, 14, kText,
     MakeCell(kUpper, 0x0E)},
    {"the kept pixel as background", MakeCell(kLower, 0x3C), Half::Bottom, 1, kText, MakeCell(kLower, 0x31)},
    {"a bright kept pixel becomes the foreground", MakeCell(kFull, 0x1E), Half::Top, 4, kText,
     MakeCell(kLower, 0x4E)},
    {"two bright colours: the set pixel wins, the other loses its bright bit", MakeCell(kFull, 0x0E), Half::Top, 12,
     kText, MakeCell(kUpper, 0x6C)},
    {"two bright colours in a graphics form both show", MakeCell(kFull, 0x0E), Half::Top, 12, kGraphics,
     MakeCell(kUpper, 0xEC)},
    {"a glyph cell counts as its background twice", MakeCell('A', 0x21), Half::Bottom, 5, kText,
     MakeCell(kLower, 0x25)},
    {"the blink bit is no colour and goes", MakeCell(kUpper, 0x9E), Half::Bottom, 3, kText, MakeCell(kUpper, 0x3E)},
    {"in a graphics form bit 7 is a bright background", MakeCell(kUpper, 0x9E), Half::Top, 2, kGraphics,
     MakeCell(kUpper, 0x92)},
    {"colours above 15 are taken without blink", 0, Half::Top, 30, kText, MakeCell(kUpper, 0x0E)},
};

TEST(HalfBlockRule, EachCaseOfTheColourRule) {
  for (const RuleCase& c : kRule) {
    SCOPED_TRACE(c.Name);
    const Cell after = SetPixel(c.Before, c.Set, c.Colour, c.Limit);
    EXPECT_EQ(after, c.After) << std::hex << after;
    // Whatever the rule chose, the pixel set shows the colour.
    const CellPixels shown = PixelsOf(after, c.Limit);
    // Only the low four bits of a colour count, so 30 must show as 14.
    EXPECT_EQ(c.Set == Half::Top ? shown.Top : shown.Bottom, c.Colour & 15);
  }
}

TEST(HalfBlockRule, TheOtherPixelKeepsItsColourWheneverTheFormCanShowBoth) {
  for (const int limit : {kText, kGraphics}) {
    for (int top = 0; top < 16; ++top) {
      for (int bottom = 0; bottom < 16; ++bottom) {
        // The start is built under the graphics limit even when kText is tested, so that two
        // bright colours can both stand in it. Under kText the top would lose its bright bit as
        // soon as a bright bottom was set.
        const Cell start = SetPixel(SetPixel(0, Half::Top, top, kGraphics), Half::Bottom, bottom, kGraphics);
        for (int colour = 0; colour < 16; ++colour) {
          const CellPixels before = PixelsOf(start, kGraphics);
          const CellPixels after = PixelsOf(SetPixel(start, Half::Top, colour, limit), limit);
          EXPECT_EQ(after.Top, colour);
          // A text form has room for one bright colour, the foreground. With 12 at the bottom and
          // 14 set at the top, the bottom must fall to 12 & 7 = 4; when both are 12, a full block
          // shows them with the foreground alone.
          const bool showable = limit == kGraphics || colour == before.Bottom || colour <= 7 || before.Bottom <= 7;
          EXPECT_EQ(after.Bottom, showable ? before.Bottom : (before.Bottom & 7))
              << top << " " << bottom << " " << colour << " limit " << limit;
        }
      }
    }
  }
}

TEST(PixelLine, SetsEveryPixelAlongTheLineWithoutGaps) {
  std::vector<Cell> cells(10 * 5, 0);
  const PageView view = ArrayView(cells.data(), 10, 5);
  // Straight down from the top pixel of row 1 to the top pixel of row 4:
  // rows 1-3 whole, row 4 its top.
  CellWrites down = PixelLine(view, 1, 3, 7, 3, 14, kText);
  // Two pixel rows make one cell row, so pixel rows 1 to 7 lie in cell rows 1 to 4. Pixels of the
  // same cell are joined in one write: seven pixels, four writes.
  ASSERT_EQ(down.size(), 4u);
  EXPECT_EQ(down[0].Value, MakeCell(kFull, 0x0E));
  EXPECT_EQ(down[2].Value, MakeCell(kFull, 0x0E));
  EXPECT_EQ(down[3].Row, 4);
  EXPECT_EQ(down[3].Value, MakeCell(kUpper, 0x0E));
  // A slope: one pixel per column, each column changed once.
  const CellWrites slope = PixelLine(view, 1, 1, 10, 10, 2, kText);
  ASSERT_EQ(slope.size(), 10u);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(slope[i].Column, i + 1);
    // Step i lies on pixel row i + 1: steps 0 and 1 share cell row 1, and step 9 is the top pixel
    // of row 5, the view's last.
    EXPECT_EQ(slope[i].Row, i / 2 + 1);
  }
  // Off the view nothing is written.
  EXPECT_TRUE(PixelLine(view, 11, 1, 12, 1, 2, kText).empty());
}

// --- In the editor -------------------------------------------------------------

std::unique_ptr<EditorState> RunBrush(const std::function<void()>& script) {
  // F10 and y quit the editor after each script, and the scripts themselves leave the brush with a
  // second F7 before that.
  auto s = RunEditorScript([&] {
    script();
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_FALSE(HeadlessScriptExhausted());
  return s;
}

TEST(HalfBlockBrush, WithThePenDownTheArrowsSetEveryPixelPassedInTheForeground) {
  auto s = RunBrush([] {
    // The pen goes down on pixel row 1 and two steps down reach pixel row 3, the top half of cell
    // row 2. The step right sets the top half of column 2, and the last one, after PgUp, only
    // moves the cursor.
    PushKeys({kKeyF2, kKeyF1, '1', '4', kKeyEnter, kKeyF7, kKeyPgDn, kKeyDown, kKeyDown, kKeyRight, kKeyPgUp,
              kKeyRight, kKeyF7});
  });
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell(kFull, 0x0E));
  EXPECT_EQ(PageCell(*s, 2, 1), MakeCell(kUpper, 0x0E));
  EXPECT_EQ(PageCell(*s, 2, 2), MakeCell(kUpper, 0x0E));
  EXPECT_EQ(PageCell(*s, 2, 3), 0) << "the pen was up";
  EXPECT_EQ(s->CursorRow, 2);
  EXPECT_EQ(s->CursorColumn, 3);
}

TEST(HalfBlockBrush, EachKeyIsOneStepToUndo) {
  auto s = RunBrush([] {
    // The first step down fills cell row 1 with pixel rows 1 and 2, the second sets pixel row 3.
    // One undo must take back the second alone.
    PushKeys({kKeyF7, kKeyPgDn, kKeyDown, kKeyDown, kKeyAltZ});
    HeadlessPushProbe([] {});
    PushKeys({kKeyF7});
  });
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell(kFull, 0x07)) << "the first step stays";
  EXPECT_EQ(PageCell(*s, 2, 1), 0) << "the second is undone";
  EXPECT_EQ(s->History.Depth, 0);
}

TEST(HalfBlockBrush, ALeftDragSetsThePixelsAlongItsPathAsOneStep) {
  auto s = RunBrush([] {
    PushKeys({kKeyF2, kKeyF1, '1', '2', kKeyEnter, kKeyF7});
    PushMouse(MouseAction::Press, MouseButton::Left, 5, 10);
    PushMouse(MouseAction::Drag, MouseButton::Left, 5, 14);  // a skip of four cells
    PushMouse(MouseAction::Drag, MouseButton::Left, 8, 14);  // three rows down
    PushMouse(MouseAction::Release, MouseButton::Left, 8, 14);
    PushKeys({kKeyF7});
  });
  for (int column = 10; column <= 13; ++column) EXPECT_EQ(PageCell(*s, 5, column), MakeCell(kUpper, 0x0C)) << column;
  // The second drag runs from pixel row 9, the top of cell row 5, to pixel row 15, the top of row
  // 8. It passes both halves of rows 5 to 7 but only the upper half of row 8.
  for (int row = 5; row <= 7; ++row) EXPECT_EQ(PageCell(*s, row, 14), MakeCell(kFull, 0x0C)) << row;
  EXPECT_EQ(PageCell(*s, 8, 14), MakeCell(kUpper, 0x0C));
  EXPECT_EQ(s->History.Steps.size(), 1u) << "the colour menu changed no cell; the stroke is one step";
}

TEST(HalfBlockBrush, ARightClickTakesThePixelsColour) {
  auto s = RunBrush([] {
    PushKeys({kKeyF2, kKeyF1, '1', '1', kKeyEnter, kKeyF7, kKeyPgDn, kKeyDown, kKeyPgUp});
    // The foreground moves away from 11 before the click, so the 11 expected at the end can only
    // come from the pixel.
    PushKeys({kKeyF2, kKeyF1, '2', kKeyEnter});
    PushMouse(MouseAction::Press, MouseButton::Right, 1, 1);  // the cursor is on a bottom half: cell 1's bottom
    PushKeys({kKeyF7});
  });
  EXPECT_EQ(s->Foreground, 11);
  EXPECT_EQ(s->CurrentAttribute, 0x0B);
}

}  // namespace
