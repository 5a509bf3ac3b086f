// The block menu and the rectangle selection, run through the whole editor
// on the headless console. The page comes from a block file loaded at start.
// What shows on the page and in the clipboard at the end alone are cases
// under tests/cases/block-menu.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Goes last in a script: the keys are queued ahead of the run and read in order, so whatever is
// pushed after the 'y' would come too late for the editor.
void Quit() { PushKeys({kKeyF10, 'y'}); }

// GoogleTest builds a new fixture for each test, so each starts with its own folder and a fresh
// PAGE.BIN. A test that needs another page writes the file again before it calls Run.
class BlockMenuTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_.Write("PAGE.BIN", DistinctPageFile()); }

  // Runs the editor on PAGE.BIN with the keys that `script` pushes.
  std::unique_ptr<EditorState> Run(const std::function<void()>& script, const std::string& tail = "PAGE.BIN") {
    // The state outlives the run, so a test can look at it once the editor has ended. What the
    // screen shows midway has to be checked by a probe queued among the keys.
    auto state = RunEditorScript(script, tail);
    EXPECT_FALSE(HeadlessScriptExhausted());
    return state;
  }

  TempDir dir_;
};

// ---------------------------------------------------------------------------
// Selection
// ---------------------------------------------------------------------------

struct CornerCase {
  int Row1, Column1, Row2, Column2;          // as the user picks them
  int Top, Left, Bottom, Right;              // the ordered rectangle
};

TEST_F(BlockMenuTest, SelectionOrdersTheCornersAndSizesTheClipboard) {
  // The first four cases pick the same rectangle along its two diagonals in both directions, so
  // they share one expected result. The last two are the smallest and the largest block that can
  // be picked with the status line showing.
  const CornerCase cases[] = {
      {10, 20, 5, 5, 5, 5, 10, 20},    // second corner up and left
      {5, 5, 10, 20, 5, 5, 10, 20},    // down and right
      {5, 20, 10, 5, 5, 5, 10, 20},    // down and left
      {10, 5, 5, 20, 5, 5, 10, 20},    // up and right
      {7, 9, 7, 9, 7, 9, 7, 9},        // Enter twice on one cell: 1 x 1
      {1, 1, 24, 80, 1, 1, 24, 80},    // everything the cursor reaches
  };
  for (const CornerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Row1 << "," << c.Column1 << " to " << c.Row2 << "," << c.Column2);
    auto s = Run([&] {
      // The first F3 opens the block menu and the second picks Copy from it.
      PushKeys({kKeyF3, kKeyF3});  // Copy
      PushGoto(c.Row1, c.Column1);
      HeadlessPushKey(kKeyEnter);
      PushGoto(c.Row2, c.Column2);
      HeadlessPushKey(kKeyEnter);
      Quit();
    });
    EXPECT_EQ(s->Selection.Row1, c.Top);
    EXPECT_EQ(s->Selection.Column1, c.Left);
    EXPECT_EQ(s->Selection.Row2, c.Bottom);
    EXPECT_EQ(s->Selection.Column2, c.Right);
    // Both corners belong to the block, hence the + 1: columns 5 to 20 are 16 wide and rows 5 to
    // 10 are 6 high, which makes 96 cells and, with the header, 97 words.
    const int width = c.Right - c.Left + 1;
    const int height = c.Bottom - c.Top + 1;
    // These are ASSERTs because the loop below indexes Words by this width and height; going on
    // after a mismatch could read past the end.
    ASSERT_EQ(s->Clipboard.Width, width);
    ASSERT_EQ(s->Clipboard.Height, height);
    ASSERT_GE(s->Clipboard.Block.Words.size(), static_cast<std::size_t>(width * height + 1));
    EXPECT_EQ(s->Clipboard.Block.Words[0], 0) << "the header is written only by a save";
    // Cells lie row by row behind the header word. In the block from 5,5 to 10,20 the cell at 6,7
    // is word 1 * 16 + 2 + 1 = 19.
    for (int row = c.Top; row <= c.Bottom; ++row)
      for (int column = c.Left; column <= c.Right; ++column)
        ASSERT_EQ(s->Clipboard.Block.Words[(row - c.Top) * width + (column - c.Left) + 1],
                  DistinctCell(row, column));
    // Copy leaves the page and the cursor where the user put them.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column) ASSERT_EQ(PageCell(*s, row, column), DistinctCell(row, column));
    // The cursor stays on the second corner as it was picked, not on the ordered one: the first
    // case ends at 5,5 although Bottom and Right are 10 and 20.
    EXPECT_EQ(s->CursorRow, c.Row2);
    EXPECT_EQ(s->CursorColumn, c.Column2);
  }
}

TEST_F(BlockMenuTest, SelectionShowsPromptsMarkerAndPosition) {
  // Each flag proves that its probe ran. Without them a probe that was never reached would let the
  // test pass with its checks undone.
  bool firstSeen = false, secondSeen = false;
  auto s = Run([&] {
    PushGoto(1, 1);
    // Taken at 1,1 before the cursor moves, which is why the position's colour is checked further
    // down against the low four bits of that cell's attribute.
    HeadlessPushKey(kKeyAltC);  // the cell's attribute becomes the current colour
    PushGoto(12, 5);
    PushKeys({kKeyF3, kKeyF3});
    HeadlessPushProbe([&] {
      firstSeen = true;
      EXPECT_EQ(ScreenRowText(25, 1, 51), "Move to Upper-Left corner, press ENTER.  ESC=Abort.");
      EXPECT_EQ(ShownCellAt(25, 1).Foreground, 7);
      // The prompt takes columns 1 to 51 and the position starts at 76, so the 24 columns between
      // them must be blank and show nothing of the old status line.
      EXPECT_EQ(ScreenRowText(25, 52, 75), std::string(24, ' ')) << "the line is blanked first";
      EXPECT_EQ(ScreenRowText(25, 76, 80), "12,5 ");
      EXPECT_EQ(ShownCellAt(25, 76).Foreground, CellAttribute(DistinctCell(1, 1)) & 15);
      EXPECT_EQ(ShownCellAt(12, 5).Character, '+');
      EXPECT_EQ(ShownCellAt(12, 5).Foreground, 4);
    });
    // Enter fixes the first corner at 12,5, then Right moves the marker to 12,6 while the second
    // corner is still being asked for.
    PushKeys({kKeyEnter, kKeyRight});
    HeadlessPushProbe([&] {
      secondSeen = true;
      EXPECT_EQ(ScreenRowText(25, 1, 75),
                "Move to the Diagonally Opposite corner, press ENTER.  ESC=Abort." + std::string(11, ' '));
      EXPECT_EQ(ScreenRowText(25, 76, 80), "12,6 ");
      EXPECT_EQ(ShownCellAt(12, 6).Character, '+');
      // A terminal smaller than the screen keeps the selecting cursor in view.
      EXPECT_EQ(Screen().FocusRow, 12);
      EXPECT_EQ(Screen().FocusColumn, 6);
      // The cell the cursor left shows the page again.
      EXPECT_EQ(ShownCellAt(12, 5).Character, CellCharacter(DistinctCell(12, 5)));
    });
    PushKeys({kKeyEsc});
    Quit();
  });
  EXPECT_TRUE(firstSeen);
  EXPECT_TRUE(secondSeen);
  EXPECT_FALSE(s->SingleCorner);
}

struct MoveCase {
  const char* Name;
  bool HideStatus;
  std::vector<KeyCode> Moves;  // from row 1, column 1
  int Row, Column;
};

TEST_F(BlockMenuTest, SelectionMovesWrapLikeTheLoop) {
  // Columns wrap within their row and rows within their column. The last row is 24 while the
  // status line shows and 25 once it is hidden, so the same key can end on different rows.
  const MoveCase cases[] = {
      {"up from row 1", false, {kKeyUp}, 24, 1},
      {"up from row 1, status hidden", true, {kKeyUp}, 25, 1},
      {"left from column 1", false, {kKeyLeft}, 1, 80},
      {"right from column 80", false, {kKeyEnd, kKeyRight}, 1, 1},
      {"down from the last row", false, {kKeyCtrlEnd, kKeyDown}, 1, 80},
      {"ctrl+end, status hidden", true, {kKeyCtrlEnd}, 25, 80},
      {"home", false, {kKeyRight, kKeyRight, kKeyHome}, 1, 1},
      {"other keys do nothing", false, {'a', kKeyF5, kKeyDelete, kKeyInsert}, 1, 1},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto s = Run([&] {
      if (c.HideStatus) HeadlessPushKey(kKeyAltF1);
      PushKeys({kKeyF3, kKeyF3});
      // Puts the cursor at 1,1, where the moves of each case are counted from.
      HeadlessPushKey(kKeyCtrlHome);
      for (KeyCode key : c.Moves) HeadlessPushKey(key);
      // Enter twice on one cell makes a 1 x 1 selection, so Selection records where the moves
      // ended.
      PushKeys({kKeyEnter, kKeyEnter});
      Quit();
    });
    EXPECT_EQ(s->Selection.Row1, c.Row);
    EXPECT_EQ(s->Selection.Column1, c.Column);
    EXPECT_EQ(s->Clipboard.Width, 1);
    EXPECT_EQ(s->Clipboard.Height, 1);
  }
}

// ---------------------------------------------------------------------------
// Cut, Copy, Paste, Paint
// ---------------------------------------------------------------------------

TEST_F(BlockMenuTest, PasteAtColumn75KeepsTheFullRowStride) {
  // From column 75 only 6 of the 10 columns fit. The second row must still be read from word 1 *
  // 10 + 1 = 11; a stride of the clipped width would read word 7, which is cell 2,7 of the page.
  auto s = Run([&] {
    PushKeys({kKeyF3, kKeyF3});
    PushGoto(2, 1);
    HeadlessPushKey(kKeyEnter);
    PushGoto(3, 10);
    HeadlessPushKey(kKeyEnter);  // a 10 x 2 block
    PushKeys({kKeyF3, kKeyF4});
    PushGoto(5, 75);
    HeadlessPushKey(kKeyEnter);
    Quit();
  });
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 6; ++column)
      EXPECT_EQ(PageCell(*s, 5 + row, 75 + column), DistinctCell(2 + row, 1 + column));
    // Nothing wraps onto the next row.
    for (int column = 1; column <= 4; ++column)
      EXPECT_EQ(PageCell(*s, 6 + row, column), DistinctCell(6 + row, column));
  }
  // The block covers rows 5 and 6. Its right edge would be 75 + 10 - 1 = 84 and is cut to 80.
  EXPECT_EQ(s->Selection.Row2, 6);
  EXPECT_EQ(s->Selection.Column2, 80) << "the corner as cut to the page";
}

TEST_F(BlockMenuTest, PasteReachesTheRowUnderTheStatusLine) {
  bool hiddenSeen = false;
  auto s = Run([&] {
    PushKeys({kKeyF3, kKeyF3});
    PushGoto(2, 1);
    HeadlessPushKey(kKeyEnter);
    PushGoto(4, 3);
    HeadlessPushKey(kKeyEnter);  // 3 x 3
    PushKeys({kKeyF3, kKeyF4});
    // Three rows from row 23 reach row 25, which the status line covers at that moment.
    PushGoto(23, 40);
    HeadlessPushKey(kKeyEnter);
    HeadlessPushProbe([] {
      // The status line still covers the pasted row.
      EXPECT_EQ(ScreenRowText(25, 2, 52), kPenUpHint.substr(1, 51));
    });
    HeadlessPushKey(kKeyAltF1);
    HeadlessPushProbe([&] {
      hiddenSeen = true;
      for (int column = 0; column < 3; ++column)
        EXPECT_EQ(ShownCellAt(25, 40 + column).Character, CellCharacter(DistinctCell(4, 1 + column)));
    });
    Quit();
  });
  EXPECT_TRUE(hiddenSeen);
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(PageCell(*s, 23 + row, 40 + column), DistinctCell(2 + row, 1 + column));
  // BottomRowSave counts from 0 and columns from 1. It must follow the page's row 25 even when a
  // paste changes that row under the status line.
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(s->BottomRowSave[column - 1], PageCell(*s, 25, column));
}

TEST_F(BlockMenuTest, CutOnTheHiddenBottomRowKeepsTheSaveAreaTrue) {
  bool seen = false;
  auto s = Run([&] {
    // The status line has to be hidden first, or the cursor could not reach row 25 for the second
    // corner.
    HeadlessPushKey(kKeyAltF1);
    PushKeys({kKeyF3, kKeyF2});
    PushGoto(24, 10);
    HeadlessPushKey(kKeyEnter);
    PushGoto(25, 12);
    HeadlessPushKey(kKeyEnter);
    HeadlessPushKey(kKeyCtrlHome);  // the cursor marker off the bottom row
    HeadlessPushProbe([&] {
      seen = true;
      for (int column = 1; column <= 80; ++column) {
        const ShownCell shown = ShownCellAt(25, column);
        // A cut leaves cells of 0, here in columns 10 to 12; the rest of the row must be as
        // loaded.
        const Cell page = column >= 10 && column <= 12 ? Cell{0} : DistinctCell(25, column);
        ASSERT_EQ(shown.Character, CellCharacter(page)) << column;
        ASSERT_EQ(shown.Foreground, CellAttribute(page) & 15) << column;
      }
    });
    Quit();
  });
  EXPECT_TRUE(seen);
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(s->BottomRowSave[column - 1], PageCell(*s, 25, column));
}

TEST_F(BlockMenuTest, PaintKeepsCharactersAndEmptiesTheClipboardWidth) {
  // Replaces the page from SetUp with one whose cell 1,1 has the attribute 0x1E, which Alt+C then
  // picks up as the colour to paint with.
  dir_.Write("PAGE.BIN", DistinctPageFile(MakeCell('#', 0x1E)));
  bool pasteMarkerSeen = false;
  auto s = Run([&] {
    HeadlessPushKey(kKeyAltC);  // yellow on blue from cell (1,1)
    PushKeys({kKeyF3, kKeyF1});
    PushGoto(3, 3);
    HeadlessPushKey(kKeyEnter);
    PushGoto(5, 8);
    HeadlessPushKey(kKeyEnter);
    // Paste still asks for a corner and then places nothing.
    PushKeys({kKeyF3, kKeyF4});
    HeadlessPushProbe([&] {
      pasteMarkerSeen = true;
      // The marker is '-' where a single corner is asked for and '+' where two are. It stands at
      // 5,8, where the painted selection ended.
      EXPECT_EQ(ShownCellAt(5, 8).Character, '-');
      EXPECT_EQ(ShownCellAt(5, 8).Foreground, 4);
    });
    PushGoto(10, 10);
    HeadlessPushKey(kKeyEnter);
    Quit();
  });
  EXPECT_TRUE(pasteMarkerSeen);
  EXPECT_EQ(s->CurrentAttribute, 0x1E);
  // Only the width becomes 0; the height keeps the 3 rows of the painted area. A test for an empty
  // clipboard must therefore look at the width.
  EXPECT_EQ(s->Clipboard.Width, 0);
  EXPECT_EQ(s->Clipboard.Height, 3);
  EXPECT_FALSE(s->SingleCorner);
  // Starts at row 2 because 1,1 differs from the distinct page. Going over the other rows also
  // shows that the paste at 10,10 changed nothing.
  for (int row = 2; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const Cell before = DistinctCell(row, column);
      const bool painted = row >= 3 && row <= 5 && column >= 3 && column <= 8;
      ASSERT_EQ(PageCell(*s, row, column), painted ? MakeCell(CellCharacter(before), 0x1E) : before)
          << row << "," << column;
    }
}

// With no file at start the Clipboard is empty (a start-up load fills it).
TEST_F(BlockMenuTest, PasteWithAnEmptyClipboardAsksNothing) {
  bool loopSeen = false;
  auto s = Run([&] {
    PushKeys({kKeyF3, kKeyF1, kKeyEsc});  // an aborted paint keeps both fields 0
    PushKeys({kKeyF3, kKeyF4});
    // The next key goes to the loop again: its status line is back.
    HeadlessPushProbe([&] {
      loopSeen = true;
      EXPECT_EQ(ScreenRowText(25, 2, 52), kPenUpHint.substr(1, 51));
    });
    Quit();
  }, "");
  EXPECT_TRUE(loopSeen);
  EXPECT_EQ(s->Clipboard.Width, 0);
  EXPECT_EQ(s->Clipboard.Height, 0);
}

TEST_F(BlockMenuTest, AbortedPasteLeavesTheNextSelectionTwoCornered) {
  bool plusSeen = false;
  auto s = Run([&] {
    PushKeys({kKeyF3, kKeyF3, kKeyEnter, kKeyEnter});  // a 1 x 1 copy
    // Esc leaves the paste while it is asking for its single corner; that mode must not carry over
    // into the cut that follows.
    PushKeys({kKeyF3, kKeyF4, kKeyEsc});
    PushKeys({kKeyF3, kKeyF2});
    HeadlessPushProbe([&] {
      plusSeen = true;
      EXPECT_EQ(ShownCellAt(1, 1).Character, '+');
    });
    // The corners are 1,1 and 1,2, so the cut is 2 wide. Had the first Enter ended the selection,
    // the width would be 1 and cell 1,2 would keep its contents.
    PushKeys({kKeyEnter, kKeyRight, kKeyEnter});
    Quit();
  });
  EXPECT_TRUE(plusSeen);
  EXPECT_EQ(s->Clipboard.Width, 2) << "the cut asked for a second corner";
  EXPECT_EQ(PageCell(*s, 1, 2), 0);
}

TEST_F(BlockMenuTest, MenuPromptAndEscWithTheStatusLineHidden) {
  bool promptSeen = false, rowSeen = false;
  auto s = Run([&] {
    HeadlessPushKey(kKeyAltF1);
    HeadlessPushKey(kKeyF3);
    HeadlessPushProbe([&] {
      promptSeen = true;
      // The prompt is 44 characters long and 36 blanks fill the row to 80, so no page cell of row
      // 25 shows beside it.
      EXPECT_EQ(ScreenRowText(25), " F1 - Paint  F2 - Cut  F3 - Copy  F4 - Paste" + std::string(36, ' '));
      EXPECT_EQ(ShownCellAt(25, 2).Foreground, 15);
    });
    HeadlessPushKey(kKeyEsc);
    // With the status line hidden, leaving the menu must bring back the page's own row 25 in place
    // of the prompt.
    HeadlessPushProbe([&] {
      rowSeen = true;
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(ShownCellAt(25, column).Character, CellCharacter(DistinctCell(25, column))) << column;
    });
    Quit();
  });
  EXPECT_TRUE(promptSeen);
  EXPECT_TRUE(rowSeen);
}

}  // namespace
