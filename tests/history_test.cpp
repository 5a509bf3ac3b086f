// The undo history on its own: steps, their bounds, and what undo and redo
// put back on the page and the screen.
#include <gtest/gtest.h>

#include <memory>

#include "console/backend.h"
#include "console/headless.h"
#include "editor/editor.h"

namespace {

// Each test starts on a headless console with a new editor state, whose page cells are 0 and whose
// history is empty. The helpers drive the history calls directly, without the key loop.
class HistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallHeadless();
    s = std::make_unique<EditorState>();
  }
  // A change as the road makes it: recorded, then written.
  void Change(int row, int column, Cell value) {
    // CellIndex counts from 1 and Page from 0, hence the one taken off.
    const int index = CellIndex(row, column) - 1;
    // The old value is read from the page here, so recording has to come before the write.
    // Afterwards old and new would be equal, and undo would have nothing to put back.
    RecordCellChange(s->History, index, s->Page[index], value);
    s->Page[index] = value;
  }
  // One step changing the cells, the cursor going from one place to another.
  void Step(int rowBefore, int columnBefore, int rowAfter, int columnAfter,
            std::initializer_list<std::pair<int, Cell>> columnValues, int row = 3) {
    // The cursor is set before the step begins and again before it ends, because undo returns to
    // the first place and redo to the second.
    s->CursorRow = rowBefore;
    s->CursorColumn = columnBefore;
    BeginHistoryStep(*s);
    for (const auto& [column, value] : columnValues) Change(row, column, value);
    s->CursorRow = rowAfter;
    s->CursorColumn = columnAfter;
    EndHistoryStep(*s);
  }
  std::unique_ptr<EditorState> s;
};

// The two cells differ in character and attribute, and neither is 0, the value of an untouched
// cell.
constexpr Cell kA = MakeCell('A', 0x1E);
constexpr Cell kB = MakeCell('B', 0x2C);

TEST_F(HistoryTest, UndoPutsBackTheCellsAndTheCursorBeforeRedoTheOnesAfter) {
  Step(3, 10, 3, 11, {{10, kA}});
  // This step begins where the first one ended, so the first undo leaves the cursor at column 11
  // and the second at column 10.
  Step(3, 11, 7, 40, {{11, kB}, {12, kA}});
  ASSERT_EQ(s->History.Steps.size(), 2u);

  ASSERT_TRUE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 11), 0);
  EXPECT_EQ(PageCell(*s, 3, 12), 0);
  EXPECT_EQ(PageCell(*s, 3, 10), kA);
  EXPECT_EQ(s->CursorRow, 3);
  EXPECT_EQ(s->CursorColumn, 11);
  EXPECT_EQ(ShownCellAt(3, 12).Character, 0) << "the undone cell is drawn at once";

  ASSERT_TRUE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 10), 0);
  EXPECT_EQ(s->CursorColumn, 10);
  EXPECT_FALSE(UndoStep(*s)) << "the start-up page is the bottom";

  ASSERT_TRUE(RedoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 10), kA);
  EXPECT_EQ(s->CursorColumn, 11);
  ASSERT_TRUE(RedoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 11), kB);
  EXPECT_EQ(ShownCellAt(3, 11).Character, 'B');
  EXPECT_EQ(s->CursorRow, 7);
  EXPECT_EQ(s->CursorColumn, 40);
  EXPECT_FALSE(RedoStep(*s));
}

TEST_F(HistoryTest, AStepThatChangedNothingIsNoStep) {
  struct Case {
    const char* what;
    std::initializer_list<std::pair<int, Cell>> changes;
  };
  // Cells start at 0, so writing 0 to column 5 changes nothing, and kA followed by 0 cancels out.
  // Each case leaves the page as it found it, which the next one relies on.
  const Case cases[] = {
      {"no change at all", {}},
      {"a cell written with its own value", {{5, 0}}},
      {"a cell changed and changed back", {{5, kA}, {5, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearHistory(s->History);
    Step(3, 5, 3, 6, c.changes);
    EXPECT_TRUE(s->History.Steps.empty());
    EXPECT_FALSE(UndoStep(*s));
  }
}

TEST_F(HistoryTest, ACellChangedTwiceInOneStepGoesBackToItsFirstValue) {
  Step(3, 5, 3, 6, {{5, kA}, {5, kB}, {6, kB}});
  ASSERT_EQ(s->History.Steps.size(), 1u);
  // Three writes give two changes: column 5 is kept once, from 0 to kB, and column 6 once.
  EXPECT_EQ(s->History.Steps[0].Changes, 2u);
  ASSERT_TRUE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 5), 0);
  EXPECT_EQ(PageCell(*s, 3, 6), 0);
  ASSERT_TRUE(RedoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 5), kB);
}

TEST_F(HistoryTest, ANewStepAfterUndosDropsTheRedoSideButAnEmptyOneDoesNot) {
  Step(3, 1, 3, 2, {{1, kA}});
  Step(3, 2, 3, 3, {{2, kA}});
  Step(3, 3, 3, 4, {{3, kA}});
  ASSERT_TRUE(UndoStep(*s));
  ASSERT_TRUE(UndoStep(*s));
  // Two undone steps are waiting for redo when this empty step is opened and closed.
  Step(3, 9, 3, 9, {});
  ASSERT_TRUE(RedoStep(*s)) << "a key that changed nothing keeps the redo side";
  ASSERT_TRUE(UndoStep(*s));
  Step(3, 9, 3, 10, {{9, kB}});
  EXPECT_FALSE(RedoStep(*s));
  // What remains is the step at column 1 and the new one at column 9; the undone steps at columns
  // 2 and 3 are gone.
  EXPECT_EQ(s->History.Steps.size(), 2u);
  ASSERT_TRUE(UndoStep(*s));
  ASSERT_TRUE(UndoStep(*s));
  EXPECT_FALSE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 1), 0);
  ASSERT_TRUE(RedoStep(*s));
  ASSERT_TRUE(RedoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 1), kA);
  EXPECT_EQ(PageCell(*s, 3, 9), kB);
  EXPECT_EQ(PageCell(*s, 3, 2), 0) << "the dropped steps never come back";
  EXPECT_EQ(PageCell(*s, 3, 3), 0);
}

TEST_F(HistoryTest, NestedPairsAreOneStepAndChangesOutsideAStepAreNotKept) {
  Change(2, 2, kB);  // as start-up fills the page
  s->CursorColumn = 4;
  BeginHistoryStep(*s);
  Change(3, 4, kA);
  BeginHistoryStep(*s);
  Change(3, 5, kA);
  EndHistoryStep(*s);
  EXPECT_TRUE(s->History.Steps.empty()) << "the inner end does not close the step";
  Change(3, 6, kA);
  s->CursorColumn = 7;
  EndHistoryStep(*s);
  EndHistoryStep(*s);  // one too many does nothing
  ASSERT_EQ(s->History.Steps.size(), 1u);
  ASSERT_TRUE(UndoStep(*s));
  // Columns 4, 5 and 6 were written before, inside and after the inner pair, and one undo takes
  // back all three.
  for (int column = 4; column <= 6; ++column) EXPECT_EQ(PageCell(*s, 3, column), 0) << column;
  EXPECT_EQ(PageCell(*s, 2, 2), kB);
  EXPECT_EQ(s->CursorColumn, 4);
  EXPECT_FALSE(UndoStep(*s));
}

TEST_F(HistoryTest, UndoInsideAnOpenStepTakesBackWhatItChangedSoFar) {
  Step(3, 1, 3, 2, {{1, kA}});
  s->CursorColumn = 20;
  BeginHistoryStep(*s);  // a mouse stroke, say
  Change(3, 20, kB);
  s->CursorColumn = 21;
  // Just the open part goes back: column 20 returns to 0, while the finished step keeps its kA in
  // column 1.
  ASSERT_TRUE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 20), 0);
  EXPECT_EQ(PageCell(*s, 3, 1), kA);
  EXPECT_EQ(s->CursorColumn, 20);
  // This end belongs to a step that undo has already dealt with. It must not drop the redo side,
  // or the redo below would fail.
  EndHistoryStep(*s);
  ASSERT_TRUE(RedoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 20), kB);
}

TEST_F(HistoryTest, TheBottomRowAndItsSavedCopyChangeTogether) {
  // Shown: the status line covers row 25, so only the page and the copy
  // change. Hidden: the row is on the screen and is drawn as well.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "shown" : "hidden");
    // The framework calls SetUp once per test, so the second pass needs its own call to get a
    // fresh page, history and screen.
    SetUp();
    s->StatusShown = shown;
    s->LastRow = shown ? 24 : 25;
    // The S lands on column 30, the cell the step changes, so reading S after undo and redo shows
    // that the status line was not drawn over.
    PrintAt("STATUS", 25, 30, 0x70);
    Step(25, 30, 25, 31, {{30, kA}}, 25);
    // BottomRowSave counts from 0, so entry 29 is column 30.
    s->BottomRowSave[29] = kA;  // as the menu that changed it saves the row
    ASSERT_TRUE(UndoStep(*s));
    EXPECT_EQ(PageCell(*s, 25, 30), 0);
    EXPECT_EQ(s->BottomRowSave[29], 0);
    EXPECT_EQ(ShownCellAt(25, 30).Character, shown ? 'S' : 0);
    EXPECT_EQ(s->CursorRow, shown ? 24 : 25) << "the cursor stays on the rows it may reach";
    ASSERT_TRUE(RedoStep(*s));
    EXPECT_EQ(s->BottomRowSave[29], kA);
    EXPECT_EQ(ShownCellAt(25, 30).Character, shown ? 'S' : 'A');
  }
}

TEST_F(HistoryTest, TheOldestStepsGoFirstWhenTheLimitIsReached) {
  const std::size_t perStep = sizeof(HistoryStep) + 2 * sizeof(CellChange);
  s->History.ByteLimit = 10 * perStep;
  // Fifteen steps write two cells each, step n taking columns 2n-1 and 2n. The limit holds ten, so
  // the first five are dropped: the fifth wrote columns 9 and 10, the sixth 11 and 12.
  for (int column = 1; column <= 30; column += 2) Step(3, column, 3, column + 2, {{column, kA}, {column + 1, kB}});
  EXPECT_EQ(s->History.Steps.size(), 10u);
  EXPECT_LE(HistoryBytes(s->History), s->History.ByteLimit);
  int undone = 0;
  while (UndoStep(*s)) ++undone;
  EXPECT_EQ(undone, 10);
  EXPECT_EQ(PageCell(*s, 3, 9), kA) << "the fifth step is beyond the history";
  EXPECT_EQ(PageCell(*s, 3, 10), kB);
  EXPECT_EQ(PageCell(*s, 3, 11), 0) << "the sixth step is undone";
  EXPECT_EQ(PageCell(*s, 3, 12), 0);
}

TEST_F(HistoryTest, AStepLargerThanTheLimitIsStillKept) {
  s->History.ByteLimit = 16;
  Step(3, 1, 3, 1, {{1, kA}, {2, kA}, {3, kA}, {4, kA}});
  // Adding this step pushes out the first, but the newest stays even though it exceeds the limit
  // alone. The cells of the dropped step keep their values, as column 4 shows below.
  Step(3, 1, 3, 1, {{5, kA}, {6, kA}, {7, kA}, {8, kA}});
  EXPECT_EQ(s->History.Steps.size(), 1u);
  ASSERT_TRUE(UndoStep(*s));
  EXPECT_EQ(PageCell(*s, 3, 8), 0);
  EXPECT_EQ(PageCell(*s, 3, 4), kA);
}

TEST_F(HistoryTest, TheDefaultLimitKeepsAThousandStepsOfBlockWork) {
  // A thousand pastes of a 20 x 20 block, each over the one before.
  for (int step = 0; step < 1000; ++step) {
    BeginHistoryStep(*s);
    // The letter differs from one step to the next, so every step really changes 400 cells,
    // 400,000 changes over the whole run.
    for (int row = 1; row <= 20; ++row)
      for (int column = 1; column <= 20; ++column) Change(row, column, MakeCell('a' + step % 26, step % 256));
    EndHistoryStep(*s);
  }
  ASSERT_EQ(s->History.Steps.size(), 1000u);
  while (UndoStep(*s)) {
  }
  EXPECT_EQ(PageCell(*s, 20, 20), 0);
  EXPECT_EQ(PageCell(*s, 1, 1), 0);
}

TEST_F(HistoryTest, ALongStepOverTheSameCellsStaysSmallWhileOpen) {
  // A mouse stroke going over and over the same row.
  BeginHistoryStep(*s);
  // Each pass gives all 80 cells a new letter, which makes 40,000 recorded changes. The bound on
  // Open holds only if repeats are merged before the step ends.
  for (int pass = 0; pass < 500; ++pass)
    for (int column = 1; column <= 80; ++column) Change(3, column, MakeCell('a' + pass % 26, 0x1F));
  EXPECT_LE(s->History.Open.size(), 4u * kPageCells);
  EndHistoryStep(*s);
  ASSERT_EQ(s->History.Steps.size(), 1u);
  EXPECT_EQ(s->History.Steps[0].Changes, 80u);
  ASSERT_TRUE(UndoStep(*s));
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(PageCell(*s, 3, column), 0) << column;
  ASSERT_TRUE(RedoStep(*s));
  // The last pass is number 499, and 499 % 26 is 5, so redo must bring back the letter f.
  EXPECT_EQ(PageCell(*s, 3, 80), MakeCell('a' + 499 % 26, 0x1F));
}

TEST_F(HistoryTest, ClearHistoryForgetsEveryStepAndKeepsTheLimit) {
  // A limit other than the default shows whether clearing resets it along with the steps.
  s->History.ByteLimit = 1000;
  Step(3, 1, 3, 2, {{1, kA}});
  ClearHistory(s->History);
  EXPECT_FALSE(UndoStep(*s));
  EXPECT_EQ(HistoryBytes(s->History), 0u);
  EXPECT_EQ(s->History.ByteLimit, 1000u);
}

}  // namespace
