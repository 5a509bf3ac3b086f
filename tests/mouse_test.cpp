// The mouse in the editor, and the visible selection, run through the whole
// editor on the headless console: each report goes the way the terminal
// front's reports go, through ReadInput.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "support/headless_run.h"

namespace {

using A = MouseAction;
using B = MouseButton;

// Run queues this after each script and then expects exit code 0, so a script has to leave the
// editor where F10 still asks to quit; an open menu or a half-made selection needs its own Esc
// first.
void Quit() { PushKeys({kKeyF10, 'y'}); }

// The page is still the loaded one, cell for cell.
::testing::AssertionResult PageUntouched(const EditorState& s) {
  // Rows and columns count from 1, as in mouse reports. The first differing cell ends the search,
  // so a failure names one cell even if more have changed.
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column)
      if (PageCell(s, row, column) != DistinctCell(row, column))
        return ::testing::AssertionFailure() << "changed at " << row << "," << column;
  return ::testing::AssertionSuccess();
}

class MouseTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each starts with a freshly written page file. The
  // page is loaded only where a test passes its name as the tail.
  void SetUp() override { dir_.Write("PAGE.BIN", DistinctPageFile()); }

  // The script only queues input, and the editor works through the queue afterwards. The state
  // returned is the one after the exit, so what the screen shows midway has to be checked by a
  // probe queued among the events.
  std::unique_ptr<EditorState> Run(const std::function<void()>& script, const std::string& tail = "") {
    auto state = RunEditorScript([&] {
      script();
      Quit();
    }, tail);
    // EXPECT and not ASSERT: a fatal gtest assertion returns without a value, which does not
    // compile in a function that returns one.
    EXPECT_FALSE(HeadlessScriptExhausted());
    EXPECT_EQ(HeadlessExitCode(), 0);
    return state;
  }

  TempDir dir_;
};

// --- The editing loop ----------------------------------------------------

TEST_F(MouseTest, LeftPressMovesTheCursorWithinTheRowsItMayReach) {
  struct Case {
    const char* What;
    bool HideStatus;
    int Row, Column;
    int WantRow, WantColumn;
  };
  // Where 3, 4 is wanted, the press must be ignored: that is where PushGoto left the cursor.
  const Case cases[] = {
      {"a page cell", false, 7, 33, 7, 33},
      {"the last row", false, 24, 80, 24, 80},
      {"the shown status line", false, 25, 10, 3, 4},
      {"outside the screen", false, 0, 0, 3, 4},
      {"the bottom row with the status line hidden", true, 25, 10, 25, 10},
  };
  for (const Case& c : cases) {
    auto s = Run([&] {
      PushGoto(3, 4);
      // With the status line hidden, row 25 belongs to the page and a press may reach it. The
      // second Alt+F1 below brings the line back before the quit.
      if (c.HideStatus) PushKeys({kKeyAltF1});
      PushMouse(A::Press, B::Left, c.Row, c.Column);
      PushMouse(A::Release, B::Left, c.Row, c.Column);
      if (c.HideStatus) PushKeys({kKeyAltF1});
    });
    const int row = s->CursorRow;  // Alt+F1 again moves a cursor on row 25 up
    // The hidden case ends on 24 and not on 25, because showing the line again pushes the cursor
    // up. An ignored press would have left row 3, so 24 still proves that the click landed.
    EXPECT_EQ(row, c.HideStatus ? 24 : c.WantRow) << c.What;
    EXPECT_EQ(s->CursorColumn, c.WantColumn) << c.What;
  }
}

TEST_F(MouseTest, WheelMiddleAndStrayReportsDoNothing) {
  auto s = Run([] {
    PushGoto(3, 4);
    PushMouse(A::WheelUp, B::None, 10, 10);
    PushMouse(A::WheelDown, B::None, 10, 10);
    PushMouse(A::Press, B::Middle, 10, 10);
    PushMouse(A::Release, B::Middle, 10, 10);
    PushMouse(A::Drag, B::Left, 12, 12);     // no press began a stroke
    PushMouse(A::Release, B::Left, 12, 12);
    PushMouse(A::Press, B::Right, 0, 0);     // outside the screen
  }, "PAGE.BIN");
  EXPECT_EQ(s->CursorRow, 3);
  EXPECT_EQ(s->CursorColumn, 4);
  // A right press that was taken would load the character and attribute from the page, so 0 and 7
  // show that the one outside the screen picked nothing up.
  EXPECT_EQ(s->CurrentCharacter, 0);
  EXPECT_EQ(s->CurrentAttribute, 7);
  EXPECT_TRUE(PageUntouched(*s));
}

TEST_F(MouseTest, WithShiftTheMouseIsLeftToTheTerminal) {
  // Builds the event by hand to set the first of the three modifier flags, which stands for Shift.
  auto shifted = [](MouseAction action, MouseButton button, int row, int column) {
    InputEvent event;
    event.Kind = InputKind::Mouse;
    event.Mouse = MouseReport{action, button, row, column, true, false, false};
    HeadlessPushEvent(event);
  };
  auto s = Run([&] {
    // PgDn puts the pen down first, so that a drag taken by mistake would recolour row 5 and show
    // up in the page comparison.
    PushKeys({kKeyPgDn});
    shifted(A::Press, B::Left, 5, 5);
    shifted(A::Drag, B::Left, 5, 9);
    shifted(A::Release, B::Left, 5, 9);
    shifted(A::Press, B::Right, 7, 7);
    PushKeys({kKeyF3});
    // Column 3 lies within the label at columns 2-11, so without Shift this press would start a
    // paint. The menu is still open afterwards, hence the Esc.
    shifted(A::Press, B::Left, 25, 3);   // "F1 - Paint"
    PushKeys({kKeyEsc});
  }, "PAGE.BIN");
  EXPECT_EQ(s->CursorRow, 1);
  EXPECT_EQ(s->CursorColumn, 1);
  EXPECT_EQ(s->CurrentCharacter, 0);
  EXPECT_EQ(s->Clipboard.Width, 80) << "the loaded page: no paint began, which would have set it to 0";
  EXPECT_TRUE(PageUntouched(*s));
}

TEST_F(MouseTest, RightPressTakesTheCharacterAndColourUnderThePointer) {
  auto s = Run([] {
    PushGoto(3, 4);
    PushMouse(A::Press, B::Right, 9, 17);
    PushMouse(A::Release, B::Right, 9, 17);
  }, "PAGE.BIN");
  EXPECT_EQ(s->CurrentCharacter, CellCharacter(DistinctCell(9, 17)));
  EXPECT_EQ(s->CurrentAttribute, CellAttribute(DistinctCell(9, 17)));
  int foreground = 0, background = 0;
  // The two colours are also held apart from the combined attribute, and a pick has to update both
  // forms or the next colour change would start from a stale half.
  SplitAttribute(CellAttribute(DistinctCell(9, 17)), foreground, background);
  EXPECT_EQ(s->Foreground, foreground);
  EXPECT_EQ(s->Background, background);
  EXPECT_EQ(s->CursorRow, 3);
  EXPECT_EQ(s->CursorColumn, 4);
}

// A stroke, report by report: each a drag to the cell, then the release.
void PushStroke(int row, int column, std::initializer_list<std::pair<int, int>> path) {
  PushMouse(A::Press, B::Left, row, column);
  // Starts at the press cell, so that an empty path gives a plain click, with the release where
  // the press was.
  std::pair<int, int> last = {row, column};
  for (const auto& cell : path) {
    PushMouse(A::Drag, B::Left, cell.first, cell.second);
    last = cell;
  }
  PushMouse(A::Release, B::Left, last.first, last.second);
}

TEST_F(MouseTest, PenDragRecoloursEveryCellLeftSkippedOnesToo) {
  // Colour 1Eh, pen down, then a drag along row 5 from column 3 whose second
  // report skips three cells, then down column 12.
  auto s = Run([] {
    // Foreground 14 and background 1 make 1 * 16 + 14 = 1Eh. A typed number needs its Enter; PgDn
    // then lowers the pen, after the menus are done.
    PushKeys({kKeyF2, kKeyF1, '1', '4', kKeyEnter, kKeyF2, kKeyF2, '1', kKeyEnter, kKeyPgDn});
    PushStroke(5, 3, {{5, 4}, {5, 8}, {5, 12}, {7, 12}});
  }, "PAGE.BIN");
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      // A cell is painted as the pen leaves it. That gives row 5, columns 3 to 12, and then
      // (6,12): 11 cells. The last cell, (7,12), is entered but not left, so it keeps its colour.
      const bool painted = (row == 5 && column >= 3 && column <= 12 && !(column == 12)) ||
                           (column == 12 && (row == 5 || row == 6));
      const Cell want = painted ? MakeCell(CellCharacter(DistinctCell(row, column)), 0x1E) : DistinctCell(row, column);
      ASSERT_EQ(PageCell(*s, row, column), want) << row << "," << column;
    }
  EXPECT_EQ(s->CursorRow, 7);
  EXPECT_EQ(s->CursorColumn, 12);
}

TEST_F(MouseTest, AWholeStrokeIsOneUndoStep) {
  struct Case {
    const char* What;
    std::function<void()> Script;
    int Row, Column;  // the cursor at the end
    int Changed;      // columns of row 5 from 3 on that keep a line
  };
  // The stroke from column 3 to 9 draws in the six cells it leaves, 3 to 8. Undo also takes the
  // cursor back to 1, 1, where it stood before the press, and redo returns it to the end of the
  // stroke.
  const Case cases[] = {
      {"undone", [] { PushStroke(5, 3, {{5, 6}, {5, 9}}); PushKeys({kKeyAltZ}); }, 1, 1, 0},
      {"undone and redone", [] { PushStroke(5, 3, {{5, 6}, {5, 9}}); PushKeys({kKeyAltZ, kKeyAltY}); }, 5, 9, 6},
      // No release came: the key ends the stroke, and undo takes the key's
      // step, then the stroke.
      {"a key before the release",
       [] {
         PushMouse(A::Press, B::Left, 5, 3);
         PushMouse(A::Drag, B::Left, 5, 9);
         PushKeys({kKeyDown, kKeyAltZ, kKeyAltZ});
       },
       1, 1, 0},
      {"a key before the release, one undo",
       [] {
         PushMouse(A::Press, B::Left, 5, 3);
         PushMouse(A::Drag, B::Left, 5, 9);
         // The Down key is a step of its own after the stroke. One undo takes back only that step,
         // so the cursor returns to 5, 9 and the six line cells stay; the case above needs a
         // second undo to remove them.
         PushKeys({kKeyDown, kKeyAltZ});
       },
       5, 9, 6},
  };
  for (const Case& c : cases) {
    auto s = Run([&] {
      PushKeys({kKeyF4, kKeyF1});
      c.Script();
    });
    EXPECT_EQ(s->CursorRow, c.Row) << c.What;
    EXPECT_EQ(s->CursorColumn, c.Column) << c.What;
    int changed = 0;
    // Counts to the end of the row and not just to column 9, so a line drawn too far is caught as
    // well.
    for (int column = 3; column <= 80; ++column) changed += PageCell(*s, 5, column) != 0 ? 1 : 0;
    EXPECT_EQ(changed, c.Changed) << c.What;
  }
}

TEST_F(MouseTest, DragWithoutPenOrStyleOnlyMoves) {
  auto s = Run([] { PushStroke(5, 3, {{5, 9}, {20, 60}}); }, "PAGE.BIN");
  EXPECT_EQ(s->CursorRow, 20);
  EXPECT_EQ(s->CursorColumn, 60);
  EXPECT_TRUE(PageUntouched(*s));
}

// The same box with the arrows and with strokes whose reports skip cells.
TEST_F(MouseTest, ABoxDrawnByDraggingIsTheBoxOfTheArrowKeys) {
  // Each style is drawn once with keys and once with the mouse, in separate runs, and the two
  // pages must match. The key run serves as the reference, so no line characters are spelled out
  // here.
  for (KeyCode style : {kKeyF1, kKeyF2, kKeyF3, kKeyF4}) {
    // The keys move to each start with the style off (F4 again ends it).
    auto keys = Run([&] {
      // The cursor goes to the start before the style is switched on, since moving with a style on
      // draws. Ten steps right and five down then make a box from (4,6) to (9,16).
      PushGoto(4, 6);
      PushKeys({kKeyF4, style});
      PushRepeat(kKeyRight, 10);
      PushRepeat(kKeyDown, 5);
      PushRepeat(kKeyLeft, 10);
      PushRepeat(kKeyUp, 5);
      PushKeys({kKeyF4});
      // And a crossing line through the middle.
      PushGoto(6, 3);
      PushKeys({kKeyF4, style});
      PushRepeat(kKeyRight, 16);
    });
    auto mouse = Run([&] {
      PushKeys({kKeyF4, style});
      // The press needs no such care: it places the cursor without drawing. The second stroke
      // starts at (6,3), away from the end of the first at (4,6), and a line joining the two would
      // break the comparison.
      PushStroke(4, 6, {{4, 9}, {4, 16}, {6, 16}, {9, 16}, {9, 10}, {9, 6}, {4, 6}});
      PushStroke(6, 3, {{6, 11}, {6, 19}});
    });
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(PageCell(*mouse, row, column), PageCell(*keys, row, column))
            << "style " << -style - 58 << " at " << row << "," << column;
    // Guards against two blank pages passing as equal. The cell is on the left side of the box,
    // where the crossing line meets it.
    EXPECT_NE(PageCell(*keys, 6, 6), 0) << "the box is there";
  }
}

TEST_F(MouseTest, ADiagonalJumpIsWalkedInSingleSteps) {
  auto s = Run([] {
    PushKeys({kKeyF4, kKeyF1});
    PushStroke(2, 2, {{5, 8}});
  });
  // Six steps right, three down: every cell on the way but the last holds a
  // line, and the cells that show are one connected run.
  int drawn = 0;
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column)
      if (CellCharacter(PageCell(*s, row, column)) != 0) ++drawn;
  // 6 + 3 = 9 single steps leave nine cells behind. Diagonal steps would cover the way in six and
  // draw only six cells, with gaps between the line pieces.
  EXPECT_EQ(drawn, 9);
  EXPECT_EQ(s->CursorRow, 5);
  EXPECT_EQ(s->CursorColumn, 8);
}

// --- The menus -----------------------------------------------------------

TEST_F(MouseTest, AClickInTheChartTakesThatCharacterAndOutsideIsIgnored) {
  auto s = Run([] {
    PushKeys({kKeyF1});
    // These two clicks must neither choose nor close the chart, or the third would land on the
    // page and leave the character unchosen.
    PushClick(20, 30);   // below the chart
    PushClick(5, 60);    // right of it
    PushClick(3, 23);    // entry 8, row 3: code 16 * 7 + 2
    // The probe runs after the pick and before the quit keys. Columns 1-48 of an empty page row
    // read as null characters, so the expected string is built by count; a literal would end at
    // its first null.
    HeadlessPushProbe([] { EXPECT_EQ(ScreenRowText(3, 1, 48), std::string(48, '\0')) << "the chart is gone"; });
  });
  EXPECT_EQ(s->CurrentCharacter, 16 * 7 + 2);
}

TEST_F(MouseTest, AClickOnAChooserNumberTakesIt) {
  auto s = Run([] {
    PushKeys({kKeyF2, kKeyF1});
    PushClick(24, 5);    // not the bottom line
    // A click takes the number at once, with no Enter. The columns clicked in these tests fit two
    // columns to a number: 27 is 2 * 13 + 1 and 6 is 2 * 2 + 2.
    PushClick(25, 27);   // "13"
    PushKeys({kKeyF2, kKeyF2});
    // By the same spacing column 20 would be number 9, which the background chooser does not
    // offer. It has to keep waiting, so that the next click still counts.
    PushClick(25, 20);   // past the background numbers 0-7
    PushClick(25, 6);    // "2 "
  });
  EXPECT_EQ(s->Foreground, 13);
  EXPECT_EQ(s->Background, 2);
  EXPECT_EQ(s->CurrentAttribute, MakeAttribute(13, 2));
}

// The tools' menus make the prompts they always showed, and a click on each
// label is that label's key.
TEST(MenuTable, TheToolsMenusMakeTheirPromptsAndTheirLabelsActAsTheirKeys) {
  // The strings are split after the hex escapes on purpose: an escape takes in every hex digit
  // that follows, so "\xDC" joined to "Disc" would swallow the D.
  const struct {
    const Menu* Shown;
    Text Prompt;
  } menus[] = {
      {&kShapeMenu, " F1-Line  F2-Box line  F3-Box  F4-Block  F5-Oval  F6-Disc  F7-" "\xDF\xDC" "Oval  F8-" "\xDF\xDC" "Disc"},
      {&kFillMenu, " FILL:  F1 - Char & Color  F2 - Color  F3 - Char  ESC = Exit"},
      {&kTransformMenu, " F1-Flip Horiz  F2-Flip Vert  F3-Turn 180  F4-Recolor  F5-Mirror |  F6-Mirror -"},
      {&kRecolorMenu, " RECOLOR:  F1 - Foreground  F2 - Background  F3 - Both  ESC = Exit"},
  };
  for (const auto& m : menus) {
    EXPECT_EQ(MenuPrompt(*m.Shown), m.Prompt);
    EXPECT_EQ(MenuKeyAt(*m.Shown, 1), 0) << m.Prompt << ": the lead blank";
    for (const MenuItem& item : m.Shown->Items) {
      // find counts from 0 and screen columns from 1. The label therefore starts at column at + 1
      // and ends at column at + size. This relies on the label's text not occurring earlier in the
      // prompt.
      const std::size_t at = m.Prompt.find(item.Label);
      ASSERT_NE(at, Text::npos) << item.Label;
      EXPECT_EQ(MenuKeyAt(*m.Shown, static_cast<int>(at) + 1), item.Key) << item.Label;
      EXPECT_EQ(MenuKeyAt(*m.Shown, static_cast<int>(at + item.Label.size())), item.Key) << item.Label;
      // The column just after a label belongs to no item, so the blanks and commas between labels
      // are dead and a near miss does not trigger a neighbour.
      EXPECT_EQ(MenuKeyAt(*m.Shown, static_cast<int>(at + item.Label.size()) + 1), 0) << "after " << item.Label;
    }
  }
}

TEST(MenuTable, EachMenuMakesItsPromptAndItsLabelsActAsTheirKeys) {
  const Text block = " F1 - Paint  F2 - Cut  F3 - Copy  F4 - Paste";
  const Text colour = "F1 - Foreground, F2 - Background, ESC = Exit";
  // The labels end at column 50, and the 30 blanks fill the prompt to the full 80 columns. A click
  // in that padding gives no key, as the cases for columns 51 and 80 check.
  const Text draw = Text(" F1-" "\xDA\xC4\xBF" "  F2-" "\xC9\xCD\xBB" "  F3-" "\xD6\xC4\xB7"
                         "  F4-" "\xD5\xCD\xB8" "  F5-Erase  F6-Drag") + Text(30, ' ');
  const Text file = "F1-Save  F2-Load  F3-Save Page  F4-SAUCE";
  EXPECT_EQ(MenuPrompt(kBlockMenu), block);
  EXPECT_EQ(MenuPrompt(kColorMenu), colour);
  EXPECT_EQ(MenuPrompt(kDrawMenu), draw);
  EXPECT_EQ(MenuPrompt(kFileMenu), file);
  EXPECT_EQ(MenuPrompt(kQuitMenu), "QUIT: (Y/N) ?");
  // The columns sit on the edges of labels: "F1 - Paint" spans 2 to 11, so 1 and 12 give 0.
  // Columns 0 and -3, left of the prompt, must give 0 too and not index before the text.
  const struct {
    const Menu* Shown;
    int Column;
    KeyCode Key;
  } cases[] = {
      {&kBlockMenu, 1, 0},       {&kBlockMenu, 2, kKeyF1},  {&kBlockMenu, 11, kKeyF1}, {&kBlockMenu, 12, 0},
      {&kBlockMenu, 14, kKeyF2}, {&kBlockMenu, 21, kKeyF2}, {&kBlockMenu, 24, kKeyF3}, {&kBlockMenu, 44, kKeyF4},
      {&kBlockMenu, 45, 0},      {&kColorMenu, 1, kKeyF1},  {&kColorMenu, 15, kKeyF1}, {&kColorMenu, 16, 0},
      {&kColorMenu, 18, kKeyF2}, {&kColorMenu, 35, kKeyEsc}, {&kColorMenu, 44, kKeyEsc}, {&kDrawMenu, 2, kKeyF1},
      {&kDrawMenu, 7, kKeyF1},   {&kDrawMenu, 8, 0},        {&kDrawMenu, 10, kKeyF2},  {&kDrawMenu, 34, kKeyF5},
      {&kDrawMenu, 41, kKeyF5},  {&kDrawMenu, 44, kKeyF6},  {&kDrawMenu, 50, kKeyF6},  {&kDrawMenu, 51, 0},
      {&kDrawMenu, 80, 0},       {&kFileMenu, 1, kKeyF1},   {&kFileMenu, 7, kKeyF1},   {&kFileMenu, 10, kKeyF2},
      {&kFileMenu, 17, 0},       {&kFileMenu, 0, 0},        {&kFileMenu, -3, 0},       {&kQuitMenu, 3, 0},
      {&kQuitMenu, 7, 0},        {&kFileMenu, 19, kKeyF3},  {&kFileMenu, 30, kKeyF3},  {&kFileMenu, 31, 0},
      {&kFileMenu, 33, kKeyF4},  {&kFileMenu, 40, kKeyF4},  {&kFileMenu, 41, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MenuKeyAt(*c.Shown, c.Column), c.Key) << MenuPrompt(*c.Shown) << " column " << c.Column;
  // Every labelled item is hit at its label's first and last column, and its
  // label stands in the prompt there.
  for (const Menu* menu : {&kBlockMenu, &kColorMenu, &kDrawMenu, &kFileMenu, &kQuitMenu}) {
    const Text prompt = MenuPrompt(*menu);
    for (const MenuItem& item : menu->Items) {
      // An item may have a key but no label to click. find gives 0 for an empty string, so without
      // this skip the checks below would look at columns 1 and 0 and expect the item's key there.
      if (item.Label.empty()) continue;
      const std::size_t at = prompt.find(item.Label);
      ASSERT_NE(at, Text::npos) << item.Label;
      EXPECT_EQ(MenuKeyAt(*menu, static_cast<int>(at) + 1), item.Key) << item.Label;
      EXPECT_EQ(MenuKeyAt(*menu, static_cast<int>(at + item.Label.size())), item.Key) << item.Label;
    }
  }
}

TEST_F(MouseTest, PromptLabelsClickedActAsTheirFunctionKeys) {
  // F4, "F5-Erase"; then F2, "F2 - Background", "4 ".
  auto s = Run([] {
    PushKeys({kKeyF4});
    // Column 36 is inside "F5-Erase", which spans 34 to 41. Further down, column 20 is inside "F2
    // - Background" at 18 to 32, and 60 is past the colour prompt's 44 columns.
    PushClick(25, 36);
    PushKeys({kKeyF2});
    PushClick(25, 60);  // no label: still waiting
    PushClick(25, 20);
    PushClick(25, 9);
  });
  EXPECT_EQ(s->DrawStyle, DrawStyle::Erase);
  EXPECT_EQ(s->Background, 4);
}

TEST_F(MouseTest, ACornerPromptsEscAbortIsClickedAsEsc) {
  // "Move to Upper-Left corner, press ENTER.  ESC=Abort." has the label at
  // columns 42-51; the second prompt's stands at 55-64.
  const struct {
    bool FirstSet;  // Enter set the first corner before the click
    int Column;
    // The label counts with its full stop, so column 51 still aborts and 52 does not. Column 45
    // after the first corner is the telling case: it would hit the label of the first prompt, but
    // the second prompt's starts only at 55.
    bool Aborts;
  } cases[] = {
      {false, 42, true}, {false, 51, true}, {false, 41, false}, {false, 52, false}, {false, 10, false},
      {true, 55, true},  {true, 64, true},  {true, 45, false},  {true, 65, false},
  };
  for (const auto& c : cases) {
    auto s = Run([&] {
      PushKeys({kKeyF3, kKeyF1});
      if (c.FirstSet) PushKeys({kKeyEnter});
      PushClick(25, c.Column);
      // Typed on the page once the selection is over; else ignored, and Esc ends it.
      PushKeys({'Z', kKeyEsc});
    });
    // The cursor has not moved from 1, 1, so a Z in colour 7 there means that the selection had
    // ended before the Z was typed.
    EXPECT_EQ(PageCell(*s, 1, 1) == MakeCell('Z', 7), c.Aborts) << c.FirstSet << " column " << c.Column;
  }
}

// --- Rectangle selection -------------------------------------------------

TEST_F(MouseTest, ADragSelectsCopyAndAClickPastes) {
  auto s = Run([] {
    PushKeys({kKeyF3});
    PushClick(25, 26);                      // "F3 - Copy"
    // The press sets the first corner and the release the second, with no Enter. Both count as
    // inside, so the block is 12 - 9 + 1 = 4 columns by 7 - 4 + 1 = 4 rows.
    PushStroke(4, 9, {{5, 10}, {7, 12}});   // corners (4,9) and (7,12)
    PushKeys({kKeyF3});
    PushClick(25, 37);                      // "F4 - Paste"
    PushClick(15, 30);
  }, "PAGE.BIN");
  EXPECT_EQ(s->Clipboard.Width, 4);
  EXPECT_EQ(s->Clipboard.Height, 4);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const bool pasted = row >= 15 && row <= 18 && column >= 30 && column <= 33;
      // The click is the upper-left corner of the paste. Going back from there, row 15 - 11 = 4
      // and column 30 - 21 = 9, the first corner copied. The source cells must stay as they were.
      const Cell want = pasted ? DistinctCell(row - 11, column - 21) : DistinctCell(row, column);
      ASSERT_EQ(PageCell(*s, row, column), want) << row << "," << column;
    }
}

TEST_F(MouseTest, ClicksAreCornersAsEnterIsAndEscStillAborts) {
  struct Case {
    const char* What;
    std::function<void()> Select;
    bool Confirmed;
    int Top, Left, Bottom, Right;
  };
  // Corners may come in any order: clicks at (10,20) and (3,5) select rows 3-10 and columns 5-20.
  // A press and release on one cell set a single corner, so a one-cell selection takes two clicks.
  // After Enter has set the first corner, a press does not set it anew; only the release at (8,7)
  // counts.
  const Case cases[] = {
      {"two clicks", [] { PushClick(10, 20); PushClick(3, 5); }, true, 3, 5, 10, 20},
      {"a click, then keys", [] { PushClick(2, 2); PushKeys({kKeyDown, kKeyRight, kKeyEnter}); }, true, 2, 2, 3, 3},
      {"Enter, then a drag elsewhere", [] { PushKeys({kKeyEnter}); PushStroke(9, 9, {{8, 7}}); }, true, 1, 1, 8, 7},
      {"two clicks on one cell", [] { PushClick(6, 6); PushClick(6, 6); }, true, 6, 6, 6, 6},
      {"a press, then Esc", [] { PushMouse(A::Press, B::Left, 6, 6); PushKeys({kKeyEsc}); }, false, 0, 0, 0, 0},
      {"a click, then Esc", [] { PushClick(6, 6); PushKeys({kKeyEsc}); }, false, 0, 0, 0, 0},
      {"presses off the page", [] { PushClick(25, 3); PushClick(0, 0); PushKeys({kKeyEsc}); }, false, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Paint with colour 4Fh: what was painted is what was selected.
    auto s = Run([&] {
      // Foreground 15 and background 4 make 4 * 16 + 15 = 4Fh. F3, F1 then starts the paint, which
      // waits for its corners from Select.
      PushKeys({kKeyF2, kKeyF1, '1', '5', kKeyEnter, kKeyF2, kKeyF2, '4', kKeyEnter, kKeyF3, kKeyF1});
      c.Select();
    }, "PAGE.BIN");
    for (int row = 1; row <= 24; ++row)
      for (int column = 1; column <= 80; ++column) {
        const bool painted = c.Confirmed && row >= c.Top && row <= c.Bottom && column >= c.Left && column <= c.Right;
        const Cell want = painted ? MakeCell(CellCharacter(DistinctCell(row, column)), 0x4F) : DistinctCell(row, column);
        ASSERT_EQ(PageCell(*s, row, column), want) << c.What << " at " << row << "," << column;
      }
  }
}

// --- The visible selection -----------------------------------------------

TEST(HighlightAttributeTest, SwapsTheColoursAndShowsEmptyCells) {
  // The background has room for three bits only, so a bright foreground loses its top bit: 1Eh has
  // 14 on 1, which turns into 1 on 14 & 7 = 6, or 61h. Where both colours come out the same, a
  // plain swap would show nothing: 00h and 08h give 70h instead, and 77h gives 07h.
  const struct {
    Attribute Cell, Shown;
  } cases[] = {
      {0x07, 0x70}, {0x70, 0x07}, {0x1E, 0x61}, {0x4F, 0x74},
      {0x00, 0x70},  // the empty cell: black on light grey
      {0x08, 0x70},  // dark grey on black looks alike too
      {0x77, 0x07}, {0x9E, 0x61},  // blink is not shown
  };
  // int{} makes the failure text print a number even if the attribute is a byte, which a stream
  // would print as a character.
  for (const auto& c : cases) EXPECT_EQ(HighlightAttribute(c.Cell), c.Shown) << std::hex << int{c.Cell};
}

// What the screen shows of a page cell: highlighted or as the page has it.
bool ShowsPageCell(int row, int column, bool highlighted) {
  const Cell cell = DistinctCell(row, column);
  const Attribute attribute = highlighted ? HighlightAttribute(CellAttribute(cell)) : CellAttribute(cell);
  // Reads the screen and not the page, so it is meaningful only from a probe while the editor is
  // running. The background is masked to three bits because the top bit of the attribute is blink.
  const ShownCell shown = ShownCellAt(row, column);
  return shown.Character == CellCharacter(cell) && shown.Foreground == (attribute & 15) &&
         shown.Background == ((attribute >> 4) & 7);
}

// Every cell of rows 1-24 but the cursor's shows the page, highlighted
// within the rectangle.
void ExpectShown(const char* what, int top, int left, int bottom, int right, int cursorRow, int cursorColumn) {
  // A rectangle of 1, 1, 0, 0 holds no cell, as no row is both >= 1 and <= 0; callers pass it to
  // say that nothing is highlighted. A failed ASSERT leaves only this function, and the script
  // goes on.
  for (int row = 1; row <= 24; ++row)
    for (int column = 1; column <= 80; ++column) {
      if (row == cursorRow && column == cursorColumn) continue;
      const bool inside = row >= top && row <= bottom && column >= left && column <= right;
      ASSERT_TRUE(ShowsPageCell(row, column, inside)) << what << " at " << row << "," << column;
    }
}

TEST_F(MouseTest, TheSelectionIsHighlightedOnTheScreenOnlyForKeysAndMouseAlike) {
  auto s = Run([] {
    PushKeys({kKeyF3, kKeyF3});
    PushGoto(5, 10);
    HeadlessPushProbe([] { ExpectShown("before the first corner", 1, 1, 0, 0, 5, 10); });
    // Enter fixes the corner at (5,10), and the cursor goes to (7,9). The highlight spans rows 5-7
    // and columns 9-10, whichever side of the corner the cursor is on.
    PushKeys({kKeyEnter, kKeyDown, kKeyDown, kKeyLeft});
    HeadlessPushProbe([] { ExpectShown("keys: up and left of the corner", 5, 9, 7, 10, 7, 9); });
    // Three up and two right lead to (4,11), past the corner both ways, so the rectangle becomes
    // rows 4-5 and columns 10-11. Cells of the old one, such as (7,9), must show the page's
    // colours again.
    PushKeys({kKeyUp, kKeyUp, kKeyUp, kKeyRight, kKeyRight});
    HeadlessPushProbe([] { ExpectShown("keys: shrunk and turned", 4, 10, 5, 11, 4, 11); });
    PushKeys({kKeyEnter});
    HeadlessPushProbe([] { ExpectShown("after the copy", 1, 1, 0, 0, 4, 11); });
    PushKeys({kKeyF3, kKeyF3});
    PushMouse(A::Press, B::Left, 20, 70);
    PushMouse(A::Drag, B::Left, 22, 75);
    HeadlessPushProbe([] { ExpectShown("a drag growing it", 20, 70, 22, 75, 22, 75); });
    // The corner stays at the press cell (20,70) while the drag crosses above it: rows 18-20,
    // columns 70-72. No release follows, so Esc ends a selection with the button still down.
    PushMouse(A::Drag, B::Left, 18, 72);
    HeadlessPushProbe([] { ExpectShown("a drag turning it", 18, 70, 20, 72, 18, 72); });
    PushKeys({kKeyEsc});
    HeadlessPushProbe([] { ExpectShown("aborted", 1, 1, 0, 0, 18, 72); });
  }, "PAGE.BIN");
  // The 2 by 2 block is from the copy made with the keys; the aborted drag must leave the
  // clipboard alone.
  EXPECT_EQ(s->Clipboard.Width, 2);
  EXPECT_EQ(s->Clipboard.Height, 2);
  EXPECT_TRUE(PageUntouched(*s));
  // The cells begin at the second word of the block and run row by row, so 2 * 2 cells are words 1
  // to 4.
  const std::vector<Cell> copied(s->Clipboard.Block.Words.begin() + 1, s->Clipboard.Block.Words.begin() + 5);
  EXPECT_EQ(copied, (std::vector<Cell>{DistinctCell(4, 10), DistinctCell(4, 11), DistinctCell(5, 10), DistinctCell(5, 11)}));
}

}  // namespace
