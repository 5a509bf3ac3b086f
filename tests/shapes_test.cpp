// Shapes: each kind over small views, and rectangles and box lines drawn
// over existing lines compared with the same lines drawn with the arrows.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Works on its own copy, so the caller's cells stay as they were. Rows and columns of a write
// count from 1 and the cells lie row by row: in a view 7 wide, row 2, column 3 is index (2 - 1) *
// 7 + 3 - 1 = 9. The index is not checked, so every write must lie inside the view. Of two writes
// to one cell the later wins.
std::vector<Cell> Apply(std::vector<Cell> cells, const CellWrites& writes, int width) {
  for (const CellWrite& w : writes) cells[(w.Row - 1) * width + w.Column - 1] = w.Value;
  return cells;
}

// The rows of a view as text, '.' for an empty cell.
std::vector<std::string> Rows(const std::vector<Cell>& cells, int width) {
  std::vector<std::string> rows;
  for (std::size_t at = 0; at < cells.size(); at += width) {
    std::string row;
    for (int c = 0; c < width; ++c) {
      const Cell cell = cells[at + c];
      // Only a cell with neither character nor attribute counts as empty; character 0 in some
      // colour would come out as a zero byte, not as '.', and fail the comparison.
      row += cell == 0 ? '.' : static_cast<char>(CellCharacter(cell));
    }
    rows.push_back(row);
  }
  return rows;
}

// The same empty cells serve twice: as the view the shape is computed over and as the page its
// writes are then applied to. They are named, not temporary, because the view is built on their
// bare pointer.
std::vector<std::string> Draw(const ShapeSpec& spec, int width, int height) {
  const std::vector<Cell> empty(width * height, 0);
  return Rows(Apply(empty, ShapeCells(ArrayView(empty.data(), width, height), spec), width), width);
}

// The points are passed on in the order given, never sorted, so that a case can hand over a
// backwards line or any two opposite corners.
ShapeSpec Spec(ShapeKind kind, int row1, int column1, int row2, int column2) {
  ShapeSpec spec;
  spec.Kind = kind;
  spec.Row1 = row1;
  spec.Column1 = column1;
  spec.Row2 = row2;
  spec.Column2 = column2;
  spec.Character = '#';
  return spec;
}

TEST(ShapeCells, EachKindOnAnEmptyView) {
  struct Case {
    const char* Name;
    ShapeSpec Spec;
    std::vector<std::string> Expected;
  };
  const Case cases[] = {
      {"a line along any slope, both ends included", Spec(ShapeKind::Line, 1, 1, 3, 7),
       {"##.....", "..###..", ".....##"}},
      {"a line drawn backwards is the same cells", Spec(ShapeKind::Line, 3, 7, 1, 1),
       {"##.....", "..###..", ".....##"}},
      {"a filled rectangle from any two corners", Spec(ShapeKind::FilledRectangle, 3, 4, 2, 2),
       {".......", ".###...", ".###..."}},
      {"an ellipse's outline", Spec(ShapeKind::Ellipse, 1, 1, 5, 7),
       {".#####.", "#.....#", "#.....#", "#.....#", ".#####."}},
      {"a filled ellipse", Spec(ShapeKind::FilledEllipse, 1, 1, 5, 7),
       {".#####.", "#######", "#######", "#######", ".#####."}},
      {"a flat one: the middle row's ends alone reach the box's sides", Spec(ShapeKind::Ellipse, 1, 1, 3, 11),
       {".#########.", "#.........#", ".#########."}},
      {"a box line turns at the second point's column",
       [] {
         // Along row 1 to column 5, then down to row 3: the corner 0xBF stands where the two legs
         // meet. Box kinds draw CP437 line characters, not the '#' that Spec sets.
         ShapeSpec s = Spec(ShapeKind::BoxLine, 1, 1, 3, 5);
         return s;
       }(),
       {"\xC4\xC4\xC4\xC4\xBF..", "....\xB3..", "....\xB3.."}},
      {"a box rectangle closes its first corner", Spec(ShapeKind::Rectangle, 3, 5, 1, 1),
       {"\xDA\xC4\xC4\xC4\xBF..", "\xB3...\xB3..", "\xC0\xC4\xC4\xC4\xD9.."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The expected picture also sets the size of the view, so a case needs at least one row and
    // all its rows equally long.
    EXPECT_EQ(Draw(c.Spec, static_cast<int>(c.Expected[0].size()), static_cast<int>(c.Expected.size())), c.Expected);
  }
}

TEST(ShapeCells, AHalfBlockCircleIsRoundInPixels) {
  // A box 8 cells wide and 4 high is 8 x 8 pixels.
  ShapeSpec spec = Spec(ShapeKind::HalfBlockFilledEllipse, 1, 1, 4, 8);
  // Gives the shape foreground 14, the colour that lit looks for below.
  spec.Attribute = 0x0E;
  const std::vector<Cell> empty(8 * 4, 0);
  const std::vector<Cell> cells = Apply(empty, ShapeCells(ArrayView(empty.data(), 8, 4), spec), 8);
  auto lit = [&](int pixelRow, int column) {
    // Two pixel rows share a cell row, the odd one on top. Pixel row 5, column 3 is the top half
    // of cell row 3: index (6 / 2 - 1) * 8 + 3 - 1 = 18.
    const CellPixels p = PixelsOf(cells[((pixelRow + 1) / 2 - 1) * 8 + column - 1], 7);
    return (pixelRow % 2 == 1 ? p.Top : p.Bottom) == 14;
  };
  for (int y = 1; y <= 8; ++y) {
    for (int x = 1; x <= 8; ++x) {
      EXPECT_EQ(lit(y, x), lit(x, y)) << "round: the same across the diagonal at " << y << "," << x;
      EXPECT_EQ(lit(y, x), lit(9 - y, x)) << y << "," << x;
      EXPECT_EQ(lit(y, x), lit(y, 9 - x)) << y << "," << x;
    }
  }
  // The symmetry checks alone would also pass for a blank or a completely filled box; these points
  // demand lit edges and centre and an unlit corner.
  EXPECT_TRUE(lit(4, 1) && lit(1, 4) && lit(4, 4));
  EXPECT_FALSE(lit(1, 1));
}

TEST(ShapeCells, AnOutlineHasNoGaps) {
  for (const auto& [width, height] : std::vector<std::pair<int, int>>{{20, 7}, {7, 20}, {3, 3}, {40, 11}}) {
    const std::vector<std::string> rows = Draw(Spec(ShapeKind::Ellipse, 1, 1, height, width), width, height);
    // Every outline cell has another outline cell among its eight neighbours.
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        if (rows[r][c] != '#') continue;
        // Two neighbours are demanded, not one: in a closed outline each cell has one before it
        // and one after it, while a cell at the edge of a gap could have just one.
        int neighbours = 0;
        for (int dr = -1; dr <= 1; ++dr)
          for (int dc = -1; dc <= 1; ++dc)
            if ((dr || dc) && r + dr >= 0 && r + dr < height && c + dc >= 0 && c + dc < width &&
                rows[r + dr][c + dc] == '#')
              ++neighbours;
        EXPECT_GE(neighbours, 2) << width << "x" << height << " at " << r + 1 << "," << c + 1;
      }
    }
  }
}

// --- Against the arrows -----------------------------------------------------

struct Box {
  KeyCode Style;  // the draw menu's key
  int Top, Left, Bottom, Right;
};

// Lines already on the page: a single one across row 10 and a double one
// down column 20, crossing.
void ExistingLines() {
  // The cursor runs from column 5 to 30 on row 10, then from row 3 to 15 in column 20. The boxes
  // below are placed by these ends, so changing a count here changes what their cases cover.
  PushGoto(10, 5);
  PushKeys({kKeyF4, kKeyF1});
  PushRepeat(kKeyRight, 25);
  PushKeys({kKeyF4});
  PushGoto(3, 20);
  PushKeys({kKeyF4, kKeyF2});
  PushRepeat(kKeyDown, 12);
  PushKeys({kKeyF4});
}

// Compares only the rows of the current screen form; whatever the array holds beyond them is left
// out.
std::vector<Cell> PageOf(const EditorState& s) { return {s.Page.begin(), s.Page.begin() + kColumns * s.Geometry.LineCount}; }

std::unique_ptr<EditorState> RunOverLines(const std::function<void()>& keys) {
  auto s = RunEditorScript([&] {
    ExistingLines();
    keys();
    PushKeys({kKeyF10, 'y'});
  }, "");
  // The script must end through its own F10 and 'y'; running out of keys means that the editor was
  // not where the test believed it to be.
  EXPECT_FALSE(HeadlessScriptExhausted());
  return s;
}

TEST(ShapesAgainstArrows, ARectangleOverExistingLinesIsTheBoxTheArrowsDraw) {
  const Box boxes[] = {
      {kKeyF1, 8, 10, 12, 25},  // crosses both lines
      {kKeyF2, 8, 10, 12, 25},
      {kKeyF3, 10, 5, 15, 20},  // shares a side with each
      {kKeyF4, 10, 5, 15, 20},
      {kKeyF1, 2, 18, 4, 22},   // around the double line's top end
      {kKeyF2, 9, 28, 11, 34},  // over the single line's right end
      {kKeyF1, 12, 14, 12, 26}, // one row high: a line
  };
  for (const Box& b : boxes) {
    SCOPED_TRACE(std::to_string(b.Top) + "," + std::to_string(b.Left) + " " + std::to_string(b.Bottom) + "," +
                 std::to_string(b.Right) + " style key " + std::to_string(b.Style));
    const int width = b.Right - b.Left + 1;
    const int height = b.Bottom - b.Top + 1;
    auto arrows = RunOverLines([&] {
      PushGoto(b.Top, b.Left);
      PushKeys({kKeyF4, b.Style});
      if (height == 1) {
        PushRepeat(kKeyRight, width - 1);
        // One more key at the end: the moves alone bring the cursor to the last cell, and the line
        // gets that cell only when the cursor is sent on from it.
        PushKeys({kKeyRight});
      } else {
        // Once round clockwise, back to the start: for 8,10 to 12,25 that is 15 right, 4 down, 15
        // left, 4 up. The extra Right then joins the last side to the first at the starting
        // corner.
        PushRepeat(kKeyRight, width - 1);
        PushRepeat(kKeyDown, height - 1);
        PushRepeat(kKeyLeft, width - 1);
        PushRepeat(kKeyUp, height - 1);
        PushKeys({kKeyRight});
      }
      PushKeys({kKeyF4});
    });
    auto shape = RunOverLines([&] {
      PushGoto(b.Bottom, b.Right);  // the corners in the other order
      PushKeys({kKeyF4, b.Style});
      // The style is picked before the shape, which has to take it over. The first Enter fixes one
      // corner, the one after the move draws.
      PushKeys({kKeyF5, kKeyF3, kKeyEnter});
      PushGoto(b.Top, b.Left);
      PushKeys({kKeyEnter, kKeyF4});
    });
    EXPECT_EQ(PageOf(*shape), PageOf(*arrows));
  }
}

TEST(ShapesAgainstArrows, ABoxLineIsTheLineTheArrowsDrawWithItsLastCell) {
  auto arrows = RunOverLines([] {
    PushGoto(6, 12);
    PushKeys({kKeyF4, kKeyF1});
    PushRepeat(kKeyDown, 7);  // through the single line on row 10
    PushKeys({kKeyDown, kKeyF4});
  });
  auto shape = RunOverLines([] {
    PushGoto(6, 12);
    // No style is picked here, although the existing lines ended with the double one; the page
    // must still match the arrows' F1 line.
    PushKeys({kKeyF5, kKeyF2, kKeyEnter});
    PushGoto(13, 12);
    PushKeys({kKeyEnter});
  });
  EXPECT_EQ(PageOf(*shape), PageOf(*arrows));
  EXPECT_EQ(CellCharacter(PageCell(*shape, 10, 12)), 0xC5) << "the crossing";
}

TEST(ShapesInTheEditor, TheShapeIsShownBeforeItIsConfirmedAndEscLeavesThePageAlone) {
  std::string whileChoosing;
  auto s = RunEditorScript([&] {
    PushGoto(3, 3);
    // Colour 12 is the 0x0C expected below. Typing the star moves the cursor on, so Left brings it
    // back to 3,3 as the first corner.
    PushKeys({kKeyF2, kKeyF1, '1', '2', kKeyEnter, '*', kKeyLeft});
    PushKeys({kKeyF5, kKeyF4, kKeyEnter, kKeyRight, kKeyRight, kKeyDown});
    // The probe runs between the keys, before Esc. The block is rows 3 to 4, columns 3 to 5, so
    // the text is "***" and then "**+".
    HeadlessPushProbe([&] { whileChoosing = ScreenRowText(3, 3, 5) + ScreenRowText(4, 3, 5); });
    PushKeys({kKeyEsc});
    PushGoto(3, 3);
    // One column, two rows. Cell 3,3 already holds the typed star, so 4,3 is the cell that proves
    // the drawing.
    PushKeys({kKeyF5, kKeyF4, kKeyEnter, kKeyDown, kKeyEnter});
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_EQ(whileChoosing, "*****+") << "the block shown, the marker on its corner";
  EXPECT_EQ(PageCell(*s, 3, 4), 0) << "Esc drew nothing";
  EXPECT_EQ(PageCell(*s, 3, 3), MakeCell('*', 0x0C));
  EXPECT_EQ(PageCell(*s, 4, 3), MakeCell('*', 0x0C)) << "the confirmed one is drawn";
}

TEST(ShapesInTheEditor, AClickOnThePromptsEscAbortIsEscAtEitherPoint) {
  std::string firstPrompt, secondPrompt;
  auto s = RunEditorScript([&] {
    PushGoto(3, 3);
    PushKeys({'*', kKeyLeft});
    PushKeys({kKeyF5, kKeyF4});
    HeadlessPushProbe([&] { firstPrompt = ScreenRowText(25); });
    PushClick(25, 45);  // "ESC=Abort." in columns 40-49
    // The second point is moved to 3,5 before the click, so a shape drawn by mistake would show in
    // columns 4 and 5.
    PushKeys({kKeyF5, kKeyF4, kKeyEnter, kKeyRight, kKeyRight});
    HeadlessPushProbe([&] { secondPrompt = ScreenRowText(25); });
    PushClick(25, 50);  // its last column on the second prompt, 41-50
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_EQ(firstPrompt.substr(0, 49), "Move to the first point, press ENTER.  ESC=Abort.");
  EXPECT_EQ(secondPrompt.substr(0, 50), "Move to the second point, ENTER draws.  ESC=Abort.");
  EXPECT_EQ(PageCell(*s, 3, 4), 0) << "nothing drawn";
  EXPECT_EQ(PageCell(*s, 3, 5), 0);
  EXPECT_EQ(s->History.Steps.size(), 1u) << "only the typed star";
}

}  // namespace
