// The page's rectangle operations against the headless console.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "console/backend.h"
#include "console/headless.h"
#include "editor/editor.h"

namespace {

// Calls the page functions directly on an EditorState, with no keys and no running editor, and
// then compares two things: the cells stored in Page and what the headless console shows. Some
// functions only store, some only draw and some do both, so many tests look at both sides. Each
// fixture test starts with a page of zeros and a blank screen in attribute 7, so a difference
// found later comes from the calls made. Page has storage for 60 rows whatever the form, while
// LineCount says how many belong to the page.
class WorkBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    s = std::make_unique<EditorState>();
  }
  // A 60-line graphics form, so that every page row is on the screen.
  void UseSixtyLines() {
    // The console's height and the editor's own record of it are separate and must be set to
    // agree. LastRow is 59 because row 60 is left to the status line.
    SetGraphicsLines(60);
    s->Geometry.LineCount = 60;
    s->LastRow = 59;
  }
  std::unique_ptr<EditorState> s;
};

TEST(PageGeometry, EveryPlaceAndIndexIsWorkedOutFromTheRecord) {
  // The form has 25 lines, yet PageIndex accepts rows up to 60, because it goes by the storage and
  // not by LineCount.
  const PageGeometry g{kColumns, 25};
  EXPECT_EQ(StatusRow(g), 25);
  const struct {
    int Row, Column, Index;
  } places[] = {
      {1, 1, 0},     {1, 80, 79},    {2, 1, 80},   {25, 80, 1999}, {60, 80, 4799},  // the storage's rows
      {0, 1, -1},    {1, 0, -1},     {1, 81, -1},  {61, 1, -1},    {-3, -3, -1},
  };
  for (const auto& p : places) {
    // The index is (row - 1) * 80 + column - 1, so 25,80 gives 24 * 80 + 79 = 1999. A place
    // outside gives -1.
    EXPECT_EQ(PageIndex(g, p.Row, p.Column), p.Index) << p.Row << "," << p.Column;
    int row = 0;
    int column = 0;
    // An index of -1 names no place, so there is nothing to turn back.
    if (p.Index < 0) continue;
    ASSERT_TRUE(PlaceOfIndex(g, p.Index, row, column)) << p.Index;
    EXPECT_EQ(row, p.Row);
    EXPECT_EQ(column, p.Column);
  }
  int row = 0;
  int column = 0;
  EXPECT_FALSE(PlaceOfIndex(g, -1, row, column));
  EXPECT_EQ(StorageCells(g), kPageCells);
  // The last valid index is 4799; kPageCells itself is one past it.
  EXPECT_FALSE(PlaceOfIndex(g, kPageCells, row, column));
  // The page's own rows end at LineCount; the storage goes on to kMaxRows.
  EXPECT_TRUE(OnPageRows(g, 25, 80));
  EXPECT_FALSE(OnPageRows(g, 26, 1));
  EXPECT_TRUE(InStorage(g, 60, 1));
  // A step along the storage runs from a row's end into the next row.
  EXPECT_EQ(StorageStep(g, PageIndex(g, 1, 80), 0, +1), PageIndex(g, 2, 1));
  // One row down adds 80: 3,7 is index 166 and 4,7 is 246.
  EXPECT_EQ(StorageStep(g, PageIndex(g, 3, 7), +1, 0), PageIndex(g, 4, 7));
  EXPECT_EQ(StorageStep(g, 0, 0, -1), -1);
  EXPECT_EQ(StorageStep(g, PageIndex(g, 60, 80), 0, +1), -1);
}

// Builds what the console shows in text mode, with three background bits and blink apart: 0x9E is
// foreground 14, background 1, blinking.
ShownCell Shown(std::uint8_t character, Attribute attribute) {
  return ShownCell{character, static_cast<std::uint8_t>(attribute & 15),
                   static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & 0x80) != 0};
}

TEST_F(WorkBufferTest, WritePageCellsStoresOnlyWithinThePageAndDrawsNothing) {
  const std::vector<Cell> cells(6, MakeCell('w', 0x1E));
  // The index counts from 1, so index 1 is Page[0] and the three cells that land fill Page[0] to
  // Page[2]. With the two at the end that makes the five counted below.
  WritePageCells(*s, -2, cells.data(), 6);              // indexes -2 to 3: 1 to 3 land
  WritePageCells(*s, kPageCells - 1, cells.data(), 6);  // the last two land
  WritePageCells(*s, kPageCells + 1, cells.data(), 6);  // nothing lands
  int stored = 0;
  for (Cell cell : s->Page) stored += cell != 0;
  EXPECT_EQ(stored, 5);
  EXPECT_EQ(s->Page[2], MakeCell('w', 0x1E));
  EXPECT_EQ(s->Page[3], 0);
  EXPECT_EQ(s->Page[kPageCells - 2], MakeCell('w', 0x1E));
  EXPECT_EQ(ShownCellAt(1, 1), Shown(' ', 7));
}

TEST_F(WorkBufferTest, RedrawRectDrawsExactlyTheRectangleFromThePage) {
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) SetPageCell(*s, row, column, MakeCell('x', 0x1E));
  RedrawRect(*s, 3, 5, 4, 7);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const bool inside = row >= 3 && row <= 4 && column >= 5 && column <= 7;
      // The whole screen is compared, so a cell drawn outside the rectangle fails as well as one
      // left out inside.
      EXPECT_EQ(ShownCellAt(row, column), inside ? Shown('x', 0x1E) : Shown(' ', 7)) << row << "," << column;
    }
  }
}

TEST_F(WorkBufferTest, RedrawRectWithCornersReversedDrawsNothing) {
  SetPageCell(*s, 2, 2, MakeCell('q', 0x4F));
  // Rows are reversed here and columns in the next call. Either rectangle would cover 2,2 if its
  // corners were swapped into order, so the q would show.
  RedrawRect(*s, 3, 2, 2, 2);
  RedrawRect(*s, 2, 3, 2, 2);
  EXPECT_EQ(ShownCellAt(2, 2), Shown(' ', 7));
}

TEST_F(WorkBufferTest, PaintRectKeepsCharactersAndEmptyCellsStayCharacterZero) {
  SetPageCell(*s, 1, 1, MakeCell('A', 0x07));
  PaintRect(*s, 1, 1, 2, 3, 0x2C);
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('A', 0x2C));
  // The cell was empty and takes the colour only; its character stays 0 and does not become a
  // space.
  EXPECT_EQ(PageCell(*s, 2, 3), MakeCell(0, 0x2C));
  EXPECT_EQ(PageCell(*s, 2, 4), 0);
  EXPECT_EQ(ShownCellAt(1, 1), Shown('A', 0x2C));
  EXPECT_EQ(ShownCellAt(2, 3), Shown(0, 0x2C));
}

TEST_F(WorkBufferTest, CopyRectOutCopiesRowsWithoutGaps) {
  // The value names its place: 212 is row 2, column 12.
  for (int row = 1; row <= 3; ++row)
    for (int column = 1; column <= 80; ++column) SetPageCell(*s, row, column, static_cast<Cell>(row * 100 + column));
  std::vector<Cell> out(6, 0xFFFF);
  CopyRectOut(*s, 2, 10, 3, 12, out.data());
  EXPECT_EQ(out, (std::vector<Cell>{210, 211, 212, 310, 311, 312}));
}

TEST_F(WorkBufferTest, CopyRectInThatFitsKeepsTheCornerAndDraws) {
  const std::vector<Cell> block = {MakeCell('a', 0x12), MakeCell('b', 0x34), MakeCell('c', 0x56),
                                   MakeCell('d', 0x78)};
  // CopyRectIn takes the far corner by reference and writes back where it really ended, so
  // variables are needed. This block fits and they stay as they are.
  int row2 = 6, column2 = 11;
  CopyRectIn(*s, 5, 10, row2, column2, block.data());
  EXPECT_EQ(row2, 6);
  EXPECT_EQ(column2, 11);
  EXPECT_EQ(PageCell(*s, 5, 10), block[0]);
  EXPECT_EQ(PageCell(*s, 5, 11), block[1]);
  EXPECT_EQ(PageCell(*s, 6, 10), block[2]);
  EXPECT_EQ(PageCell(*s, 6, 11), block[3]);
  EXPECT_EQ(PageCell(*s, 5, 12), 0);
  EXPECT_EQ(ShownCellAt(6, 11), Shown('d', 0x78));
}

TEST_F(WorkBufferTest, CopyRectInCutsAtTheBottomRightOfASixtyLinePage) {
  UseSixtyLines();
  // Ten wide, five high; each cell names its source row and column.
  std::vector<Cell> block;
  for (int row = 1; row <= 5; ++row)
    for (int column = 1; column <= 10; ++column) block.push_back(MakeCell(static_cast<std::uint8_t>(row * 16 + column), 0x01));
  // Five rows from 58 end at 62 and ten columns from 75 end at 84, both beyond the page.
  int row2 = 62, column2 = 84;
  CopyRectIn(*s, 58, 75, row2, column2, block.data());
  EXPECT_EQ(row2, 60);
  EXPECT_EQ(column2, 80);
  for (int row = 58; row <= 60; ++row) {
    for (int column = 75; column <= 80; ++column) {
      // The source must still advance ten cells a row although only six are stored. At 59,75 the
      // character is 0x21, row 2, column 1; advancing by six would give 0x17.
      const Cell expected = MakeCell(static_cast<std::uint8_t>((row - 57) * 16 + (column - 74)), 0x01);
      EXPECT_EQ(PageCell(*s, row, column), expected) << row << "," << column;
      EXPECT_EQ(ShownCellAt(row, column).Character, CellCharacter(expected)) << row << "," << column;
    }
  }
  EXPECT_EQ(PageCell(*s, 58, 74), 0);
  EXPECT_EQ(PageCell(*s, 57, 75), 0);
}

TEST_F(WorkBufferTest, CopyRectInWritesThePageBottomRowEvenUnderTheStatusLine) {
  const std::vector<Cell> block(2 * 3, MakeCell('z', 0x07));
  // Rows 24 to 26 are asked for, but the block holds only the two that lie on the page. Row 26
  // exists in storage, so the cut has to come from LineCount.
  int row2 = 26, column2 = 3;
  CopyRectIn(*s, 24, 1, row2, column2, block.data());
  EXPECT_EQ(row2, 25);
  EXPECT_EQ(PageCell(*s, 25, 2), MakeCell('z', 0x07));
  EXPECT_EQ(PageCell(*s, 26, 1), 0);
}

TEST_F(WorkBufferTest, BottomRowSaveAndRestoreBringBackThePageRow) {
  for (int column = 1; column <= 80; ++column) SetPageCell(*s, 25, column, MakeCell(static_cast<std::uint8_t>('A' + column % 26), 0x30));
  SaveBottomRow(*s);
  // Overwrites the row on the screen only, which leaves the restore something to repair.
  PrintAt(Text(80, '#'), 25, 1, 0x0F);
  RestoreBottomRow(*s);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(s->BottomRowSave[column - 1], PageCell(*s, 25, column));
    EXPECT_EQ(ShownCellAt(25, column), Shown(static_cast<std::uint8_t>('A' + column % 26), 0x30)) << column;
  }
}

TEST_F(WorkBufferTest, PlaceCharacterUsesTheCurrentAttribute) {
  s->CursorRow = 4;
  s->CursorColumn = 80;
  s->CurrentAttribute = 0x9E;
  PlaceCharacter(*s, 0);
  EXPECT_EQ(PageCell(*s, 4, 80), MakeCell(0, 0x9E));
  EXPECT_EQ(ShownCellAt(4, 80), Shown(0, 0x9E));
  // Character 0 in attribute 0 is the value 0, the same as a cell never written.
  s->CurrentAttribute = 0;
  PlaceCharacter(*s, 0);
  EXPECT_EQ(PageCell(*s, 4, 80), 0);
}

TEST_F(WorkBufferTest, PenPaintOnlyWithThePenDown) {
  s->CursorRow = 2;
  s->CursorColumn = 3;
  SetPageCell(*s, 2, 3, MakeCell('k', 0x07));
  s->CurrentAttribute = 0x41;
  // SetPageCell did not draw the k, so the screen is still blank here and would show it if the
  // raised pen painted.
  PenPaint(*s);
  EXPECT_EQ(PageCell(*s, 2, 3), MakeCell('k', 0x07));
  EXPECT_EQ(ShownCellAt(2, 3), Shown(' ', 7));
  s->PenDown = true;
  PenPaint(*s);
  EXPECT_EQ(PageCell(*s, 2, 3), MakeCell('k', 0x41));
  EXPECT_EQ(ShownCellAt(2, 3), Shown('k', 0x41));
}

TEST_F(WorkBufferTest, RectanglesOffThePageTouchNothingOutside) {
  SetPageCell(*s, 60, 80, MakeCell('e', 0x07));
  std::vector<Cell> out(4, 0xFFFF);
  // Only the first of the four places is in storage. The others come out as 0, not as the 0xFFFF
  // put there before, so the whole buffer is written.
  CopyRectOut(*s, 60, 80, 61, 81, out.data());
  EXPECT_EQ(out, (std::vector<Cell>{MakeCell('e', 0x07), 0, 0, 0}));
  RedrawRect(*s, 0, 0, 70, 90);
  PaintRect(*s, 0, 0, 70, 90, 0x11);
  // The last storage cell is painted although the form has 25 lines: the rectangle is cut to the
  // storage, not to the page's rows.
  EXPECT_EQ(PageCell(*s, 60, 80), MakeCell('e', 0x11));
}

}  // namespace
