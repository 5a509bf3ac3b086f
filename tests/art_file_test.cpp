// Art files on a canvas, through the whole editor on the headless console:
// the largest canvas's far cells undone and redone, a wide canvas's view and
// the mouse through it, the title's mark, and what a canvas's geometry says.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "support/art_bytes.h"
#include "support/headless_run.h"

namespace {

// An uncompressed XBin of width x rows cells, each (1 + column % 9) in 07.
std::string Xbin(int width, int rows) {
  std::string bytes = XbinHeader(width, rows);
  std::string cells(2u * width * rows, '\x07');
  for (std::size_t i = 0; i < cells.size(); i += 2) cells[i] = static_cast<char>('1' + (i / 2) % width % 9);
  return bytes + cells;
}

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

TEST(ArtFile, TheLargestCanvasUndoesAndRedoesItsLastCell) {
  TempDir directory;
  WriteFile("HUGE.XB", Xbin(kCanvasColumnsMost, kCanvasRowsMost));
  // The step's index is past 65,535 and its row past 255.
  auto s = RunEditorKeys("HUGE.XB", {kKeyCtrlEnd, 'Z', kKeyCtrlHome, kKeyAltZ, kKeyAltY, kKeyF10, 'y'});
  ASSERT_TRUE(IsCanvas(s->Geometry));
  EXPECT_EQ(s->Geometry.Width, kCanvasColumnsMost);
  EXPECT_EQ(PageRows(s->Geometry), kCanvasRowsMost);
  EXPECT_EQ(PageCell(*s, kCanvasRowsMost, kCanvasColumnsMost), MakeCell('Z', 7));
  // Redo puts the cursor where the step left it: column 1, the row's wrap.
  EXPECT_EQ(s->CursorRow, kCanvasRowsMost);
  EXPECT_EQ(s->CursorColumn, 1);
}

TEST(ArtFile, UndoAtTheFarEndOfTheLargestCanvasPutsTheCellAndTheCursorBack) {
  TempDir directory;
  WriteFile("HUGE.XB", Xbin(kCanvasColumnsMost, kCanvasRowsMost));
  auto s = RunEditorKeys("HUGE.XB", {kKeyCtrlEnd, kKeyLeft, 'Z', kKeyCtrlHome, kKeyAltZ, kKeyF10, 'y'});
  EXPECT_EQ(PageCell(*s, kCanvasRowsMost, kCanvasColumnsMost - 1), MakeCell('1' + (kCanvasColumnsMost - 2) % 9, 7));
  EXPECT_EQ(s->CursorRow, kCanvasRowsMost);
  EXPECT_EQ(s->CursorColumn, kCanvasColumnsMost - 1);
  // The view came back to the cursor.
  EXPECT_EQ(s->View.Top, kCanvasRowsMost - 23);
  EXPECT_EQ(s->View.Left, kCanvasColumnsMost - 80);  // the least move that shows column 254
}

TEST(ArtFile, AWideCanvasScrollsSidewaysAndAPressLandsWhereItShows) {
  TempDir directory;
  WriteFile("WIDE.XB", Xbin(200, 30));
  std::string shownAtEnd;
  auto s = RunEditorScript(
      [&] {
        PushKeys({kKeyEnd});
        HeadlessPushProbe([&] { shownAtEnd = ScreenRowText(2, 1, 3); });
        PushMouse(MouseAction::Press, MouseButton::Left, 3, 1);
        PushMouse(MouseAction::Release, MouseButton::Left, 3, 1);
        PushText("Q");
        PushKeys({kKeyF10, 'y'});
      },
      "WIDE.XB");
  // Columns 121 to 200 in view: column 121 holds '1' + 120 % 9.
  EXPECT_EQ(shownAtEnd, "456");
  EXPECT_EQ(PageCell(*s, 3, 121), MakeCell('Q', 7));
  EXPECT_EQ(s->View.Left, 121);
}

TEST(ArtFile, TheTitleMarksChangesUntilTheyAreSaved) {
  TempDir directory;
  WriteFile("ART.XB", Xbin(10, 3));
  std::string first, changed, saved, undone, edited;
  auto s = RunEditorScript(
      [&] {
        HeadlessPushProbe([&] { first = Screen().Title; });
        PushText("A");
        HeadlessPushProbe([&] { changed = Screen().Title; });
        PushKeys({kKeyF9, kKeyF3, kKeyEnter, ' '});
        HeadlessPushProbe([&] { saved = Screen().Title; });
        PushKeys({kKeyAltZ});
        HeadlessPushProbe([&] { undone = Screen().Title; });
        PushKeys({kKeyAltY, kKeyF9, kKeyF4, 'T', kKeyEnter, kKeyEsc});
        HeadlessPushProbe([&] { edited = Screen().Title; });
        PushKeys({kKeyF10, 'y'});
      },
      "ART.XB");
  EXPECT_EQ(first, "zentile - ART.XB");
  EXPECT_EQ(changed, "zentile - ART.XB *");
  EXPECT_EQ(saved, "zentile - ART.XB");
  // Undo leaves the saved page behind as much as a change does.
  EXPECT_EQ(undone, "zentile - ART.XB *");
  EXPECT_EQ(edited, "zentile - ART.XB *");
}

TEST(ArtFile, ACanvasHasNoCoveredRow) {
  TempDir directory;
  WriteFile("ART.XB", Xbin(10, 25));
  auto s = RunEditorKeys("ART.XB", {kKeyUp, 'X', kKeyF10, 'y'});
  // Up from row 1 reaches row 25, which the status line would cover on the
  // screen's page; the view shows it one row up.
  EXPECT_EQ(s->LastRow, 25);
  EXPECT_EQ(PageCell(*s, 25, 1), MakeCell('X', 7));
  EXPECT_EQ(s->View.Top, 2);
}

TEST(ArtFile, IceShowsBitSevenAsABrightBackgroundAndNeverAsBlink) {
  TempDir directory;
  // An XBin whose header says iCE (flag bit 3).
  std::string ice = Xbin(4, 2);
  ice[10] = 0x08;
  WriteFile("ICE.XB", ice);
  const struct {
    const char* Tail;
    bool Ice;
  } cases[] = {{"PAGE.BIN", false}, {"PAGE.BIN /ICE", true}, {"ICE.XB", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Tail);
    ShownCell shown;
    auto s = RunEditorScript(
        [&] {
          // The same attribute C7 either way: background 12 where there are
          // sixteen, else foreground 23 (7, blinking) on 4.
          if (c.Ice) {
            PushKeys({kKeyF2, kKeyF2, '1', '2', kKeyEnter});
          } else {
            PushKeys({kKeyF2, kKeyF1, '2', '3', kKeyEnter, kKeyF2, kKeyF2, '4', kKeyEnter});
          }
          PushKeys({'A'});
          HeadlessPushProbe([&] { shown = ShownCellAt(1, 1); });
          PushKeys({kKeyF10, 'y'});
        },
        c.Tail);
    EXPECT_EQ(s->Ice, c.Ice);
    EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('A', 0xC7));
    EXPECT_EQ(shown.Blink, !c.Ice);
    EXPECT_EQ(shown.Background, c.Ice ? 12 : 4);
  }
}

TEST(ArtFile, SizeCanvasKeepsToTheMostACanvasHolds) {
  EditorState s;
  const struct {
    int Width, Rows, WantWidth, WantRows;
  } cases[] = {{1, 1, 1, 25}, {300, 20000, kCanvasColumnsMost, kCanvasRowsMost}, {0, 0, 1, 25}, {80, 26, 80, 26}};
  for (const auto& c : cases) {
    SizeCanvas(s, c.Width, c.Rows);
    EXPECT_EQ(s.Geometry.Width, c.WantWidth);
    EXPECT_EQ(PageRows(s.Geometry), c.WantRows);
    EXPECT_EQ(s.Page.size(), static_cast<std::size_t>(c.WantWidth) * c.WantRows);
    EXPECT_EQ(s.LastRow, c.WantRows);
  }
}

}  // namespace
