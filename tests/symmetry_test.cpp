// Symmetry: the mirror places of a change, and every kind of change in the
// editor mirrored within its own undo step.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "support/headless_run.h"

namespace {

TEST(MirroredCells, EachAxisAndBothWithTheCharacterMirrored) {
  // A slash changes under one mirroring and returns to itself under two, so the expected values
  // tell a single mirror from the doubly mirrored corner.
  const Cell slash = MakeCell('/', 0x1E);
  struct Case {
    const char* Name;
    int Width, Height;
    bool Columns, Rows;
    CellWrite Change;
    std::vector<CellWrite> Expected;
  };
  // A place and its mirror add up to the size plus one: column 10 of 80 goes to 71, row 5 of 24 to
  // 20. Where both are the same, as column 3 of 5, no write is expected.
  const Case cases[] = {
      {"vertical axis", 80, 24, true, false, {5, 10, slash}, {{5, 71, MakeCell('\\', 0x1E)}}},
      {"horizontal axis", 80, 24, false, true, {5, 10, slash}, {{20, 10, MakeCell('\\', 0x1E)}}},
      {"both: the far corner is turned", 80, 24, true, true, {5, 10, slash},
       {{5, 71, MakeCell('\\', 0x1E)}, {20, 10, MakeCell('\\', 0x1E)}, {20, 71, slash}}},
      {"on an odd width's middle column the cell is its own mirror", 5, 3, true, false, {2, 3, slash}, {}},
      {"on the middle row, only the other axis mirrors", 5, 3, true, true, {2, 1, MakeCell(0xDF, 7)},
       {{2, 5, MakeCell(0xDF, 7)}}},
      {"no axis, no mirror", 80, 24, false, false, {5, 10, slash}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const CellWrites mirrors = MirroredCells(c.Width, c.Height, c.Columns, c.Rows, c.Change);
    // The loop below indexes both lists together, so unequal lengths must stop the test here. The
    // order of the mirrors is checked as well.
    ASSERT_EQ(mirrors.size(), c.Expected.size());
    for (std::size_t i = 0; i < mirrors.size(); ++i) {
      EXPECT_EQ(mirrors[i].Row, c.Expected[i].Row);
      EXPECT_EQ(mirrors[i].Column, c.Expected[i].Column);
      EXPECT_EQ(mirrors[i].Value, c.Expected[i].Value);
    }
  }
}

// Queues F10 and y behind the test's own keys to end the editor, so each test describes just its
// editing.
std::unique_ptr<EditorState> RunKeys(const std::function<void()>& keys) {
  auto s = RunEditorScript([&] {
    keys();
    PushKeys({kKeyF10, 'y'});
  }, "");
  EXPECT_FALSE(HeadlessScriptExhausted());
  return s;
}

TEST(Symmetry, TypingPenLinesAndFillAreMirroredEachInItsOwnStep) {
  auto s = RunKeys([] {
    PushKeys({kKeyF8, kKeyF5, kKeyF8, kKeyF6});  // both axes
    PushGoto(2, 2);
    PushKeys({'('});
    PushGoto(4, 2);
    // The pen goes right twice from (4,2) and then down, which puts the corner at (4,4). These
    // three arrows, the typed bracket and the fill make the five undo steps counted at the end.
    PushKeys({kKeyF4, kKeyF1, kKeyRight, kKeyRight, kKeyDown, kKeyF4});
    PushGoto(8, 8);
    PushKeys({kKeyF6, kKeyF1});  // the empty page around, and its mirror images
    HeadlessPushProbe([] {});
  });
  // The typed bracket and its three mirror images, each mirrored.
  EXPECT_EQ(PageCell(*s, 2, 2), MakeCell('(', 7));
  // Column 2 goes to 81 - 2 = 79 and row 2 to 25 - 2 = 23. A bracket turns round across the
  // vertical axis but keeps its shape across the horizontal one.
  EXPECT_EQ(PageCell(*s, 2, 79), MakeCell(')', 7));
  EXPECT_EQ(PageCell(*s, 23, 2), MakeCell('(', 7));
  EXPECT_EQ(PageCell(*s, 23, 79), MakeCell(')', 7));
  // The line's corner: ┐ at (4,4), ┌ across the vertical axis, ┘ and └ below.
  EXPECT_EQ(CellCharacter(PageCell(*s, 4, 4)), 0xBF);
  EXPECT_EQ(CellCharacter(PageCell(*s, 4, 77)), 0xDA);
  EXPECT_EQ(CellCharacter(PageCell(*s, 21, 4)), 0xD9);
  EXPECT_EQ(CellCharacter(PageCell(*s, 21, 77)), 0xC0);
  // Typing, each arrow step, the fill: one step each, the mirrors with them.
  EXPECT_EQ(s->History.Steps.size(), 5u);
}

TEST(Symmetry, UndoTakesBackTheChangeAndItsMirrorsTogether) {
  auto s = RunKeys([] {
    PushKeys({kKeyF8, kKeyF5});
    PushGoto(3, 5);
    PushKeys({'<', kKeyAltZ});
  });
  // A page cell that was not written is 0, so both the typed cell and its mirror at column 81 - 5
  // = 76 are back to empty.
  EXPECT_EQ(PageCell(*s, 3, 5), 0);
  EXPECT_EQ(PageCell(*s, 3, 76), 0);
  EXPECT_TRUE(s->History.Steps.size() == 1 && s->History.Done == 0);
}

TEST(Symmetry, TheAxesShowOnTheScreenOnlyAndOffAgainTheyChangeNothing) {
  ShownCell beside{}, mirrorCursor{};
  auto s = RunKeys([&] {
    PushKeys({kKeyF8, kKeyF5});
    PushGoto(5, 10);
    // The probe reads the screen at this point of the key queue, while the axis is on; after the
    // run it is off again.
    HeadlessPushProbe([&] {
      beside = ShownCellAt(5, 40);
      mirrorCursor = ShownCellAt(5, 71);
    });
    PushKeys({kKeyF8, kKeyF5, 'a'});
  });
  EXPECT_NE(beside.Background, 0) << "the cell beside the axis is shown swapped";
  // The cursor stands at column 10, so its mirror mark belongs at 81 - 10 = 71.
  EXPECT_EQ(mirrorCursor.Character, '+');
  EXPECT_EQ(PageCell(*s, 5, 40), 0);
  EXPECT_EQ(PageCell(*s, 5, 71), 0) << "with the axis off again, nothing is mirrored";
  EXPECT_EQ(PageCell(*s, 5, 10), MakeCell('a', 7));
}

}  // namespace
