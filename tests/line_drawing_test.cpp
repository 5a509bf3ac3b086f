// Line drawing: the junction table's shape and every entry, the draw step on
// a page, and the walks through the whole editor that look at more than the
// page at the end (those are cases under tests/cases/line-drawing).
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

using Keys = std::vector<KeyCode>;

// The parentheses matter: braces would select the initializer-list constructor instead of the one
// that takes a count. A count of 0 gives an empty list, which GoTo needs for row 1 or column 1.
Keys Repeat(KeyCode key, int count) { return Keys(count, key); }

Keys Join(std::initializer_list<Keys> parts) {
  Keys all;
  for (const Keys& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// From (1,1), cursor moves that neither draw nor paint (no style, pen up).
Keys GoTo(int row, int column) { return Join({Repeat(kKeyDown, row - 1), Repeat(kKeyRight, column - 1)}); }

// Runs the editor on an empty 25-line page with the keys, then quits.
std::unique_ptr<EditorState> RunKeys(const Keys& keys) {
  // The whole script, with F10 and y at its end, is queued before the editor starts, since
  // RunZentile returns only when the run is over.
  InstallHeadless();
  for (KeyCode key : keys) HeadlessPushKey(key);
  HeadlessPushKey(kKeyF10);
  HeadlessPushKey('y');
  SetCommandTail("");
  auto s = std::make_unique<EditorState>();
  EndProgram(RunZentile(*s));
  // Together these two checks show that the run ended through F10 y. If a dialogue had swallowed
  // one of those keys, the script would have run out first.
  EXPECT_FALSE(HeadlessScriptExhausted());
  EXPECT_EQ(HeadlessExitCode(), 0);
  return s;
}

// ---------------------------------------------------------------------------
// The tables
// ---------------------------------------------------------------------------

TEST(JunctionTable, StraightEntriesAreSharedAndEveryOtherEntryIsDistinct) {
  // Entries 0 and 25 are one pair of straight lines, 50 and 75 the other. The set drops
  // duplicates, so a size below 96, which is 100 less the four straight entries, means that two
  // junctions share all their characters.
  EXPECT_EQ(JunctionTable[0], JunctionTable[25]);
  EXPECT_EQ(JunctionTable[50], JunctionTable[75]);
  std::set<std::array<std::uint8_t, 4>> others;
  for (int entry = 0; entry < 100; ++entry)
    if (entry != 0 && entry != 25 && entry != 50 && entry != 75) others.insert(JunctionTable[entry]);
  EXPECT_EQ(others.size(), 96u);
  EXPECT_EQ(others.count(JunctionTable[0]), 0u);
  EXPECT_EQ(others.count(JunctionTable[50]), 0u);
}

TEST(JunctionTable, HoldsOnlyBoxDrawingCharacters) {
  for (int entry = 0; entry < 100; ++entry)
    for (std::uint8_t character : JunctionTable[entry]) {
      EXPECT_GE(character, 0xB3) << "entry " << entry;
      EXPECT_LE(character, 0xDA) << "entry " << entry;
    }
}

// Each digit runs from 0 to 2, which gives 27 codes. Those with both outer digits zero (0, 10 and
// 20) are left out, so 24 remain, in rising order: 1, 2, 11, 12, 21, 22, 100 and so on.
TEST(JunctionCodeList, HoldsEachCodeWithASideArmOnceInOrder) {
  std::vector<int> expected;
  for (int hundreds = 0; hundreds <= 2; ++hundreds)
    for (int tens = 0; tens <= 2; ++tens)
      for (int units = 0; units <= 2; ++units)
        if (hundreds != 0 || units != 0) expected.push_back(hundreds * 100 + tens * 10 + units);
  EXPECT_EQ(std::vector<int>(JunctionCodeList.begin(), JunctionCodeList.end()), expected);
}

// The side says where the neighbour lies, so the arm that counts is the one on its opposite edge.
// For 0xDA, with arms right and down, a neighbour in the west touches the cursor cell with its
// right arm and one in the north with its down arm, each weighing 1. In the east or south it
// weighs 0.
TEST(ArmWeight, ReadsTheArmFacingTheCursorCell) {
  struct Case {
    std::uint8_t Character;
    int East, West, North, South;  // weight of that character lying on each side
  } cases[] = {
      {0xD2, 1, 1, 2, 0},  // ╥: double down, single left and right
      {0xC4, 1, 1, 0, 0},  // ─
      {0xBA, 0, 0, 2, 2},  // ║
      {0xC5, 1, 1, 1, 1},  // ┼
      {0xCE, 2, 2, 2, 2},  // ╬
      {0xDA, 0, 1, 1, 0},  // ┌: right and down arms
      {0xBC, 2, 0, 0, 2},  // ╝: left and up arms
      {0xD5, 0, 2, 1, 0},  // ╒: double right, single down
      {0x00, 0, 0, 0, 0},  // the empty cell
      {' ', 0, 0, 0, 0},
      {0xB2, 0, 0, 0, 0},  // shade
      {0xDB, 0, 0, 0, 0},  // full block, just past the box characters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArmWeight(NeighbourSide::East, c.Character), c.East) << int(c.Character);
    EXPECT_EQ(ArmWeight(NeighbourSide::West, c.Character), c.West) << int(c.Character);
    EXPECT_EQ(ArmWeight(NeighbourSide::North, c.Character), c.North) << int(c.Character);
    EXPECT_EQ(ArmWeight(NeighbourSide::South, c.Character), c.South) << int(c.Character);
  }
}

TEST(ArmWeight, NothingOutsideTheBoxCharactersWeighs) {
  for (int code = 0; code < 256; ++code) {
    if (code >= 0xB3 && code <= 0xDA) continue;
    for (NeighbourSide side : {NeighbourSide::East, NeighbourSide::West, NeighbourSide::North, NeighbourSide::South})
      EXPECT_EQ(ArmWeight(side, static_cast<std::uint8_t>(code)), 0) << code;
  }
}

// Every entry of tests/fixtures/junctions.txt, laid by the arrow keys of the
// running editor: the neighbours the code names stand beside and behind the
// cursor cell, the cell ahead holds a crossing of double lines (it must not
// count) and the cursor cell a letter (it plays no part).
struct JunctionSides {
  const char* Arrow;
  KeyCode Key, Back;
  int Sides[3][2];  // row and column offsets of the hundreds, tens and units neighbours
  int Ahead[2];
};

constexpr JunctionSides kJunctionSides[] = {
    {"Up", kKeyUp, kKeyDown, {{0, -1}, {1, 0}, {0, 1}}, {-1, 0}},
    {"Down", kKeyDown, kKeyUp, {{0, -1}, {-1, 0}, {0, 1}}, {1, 0}},
    {"Left", kKeyLeft, kKeyRight, {{-1, 0}, {0, 1}, {1, 0}}, {0, -1}},
    {"Right", kKeyRight, kKeyLeft, {{1, 0}, {0, -1}, {-1, 0}}, {0, 1}},
};

// A neighbour with an arm of the weight toward the cursor cell: a straight
// line across the side it lies on.
std::uint8_t LineOfWeight(int weight, int rowOffset) {
  if (weight == 0) return ' ';
  const bool vertical = rowOffset != 0;
  return weight == 1 ? (vertical ? 0xB3 : 0xC4) : (vertical ? 0xBA : 0xCD);
}

TEST(JunctionTable, EveryEntryIsWhatTheArrowKeysLay) {
  std::ifstream table(std::string(ZEN_FIXTURES) + "/junctions.txt");
  ASSERT_TRUE(table) << "no junctions.txt";
  constexpr int kRow = 10, kColumn = 40;
  constexpr KeyCode kStyleKeys[] = {kKeyF1, kKeyF2, kKeyF3, kKeyF4};
  TempDir dir;
  int checked = 0;
  std::set<std::string> seen;
  for (std::string line; std::getline(table, line);) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string arrow, code;
    if (!(words >> arrow >> code)) continue;
    int expected[4] = {};
    for (int& character : expected) ASSERT_TRUE(words >> std::hex >> character) << line;
    const auto sides = std::find_if(std::begin(kJunctionSides), std::end(kJunctionSides),
                                    [&](const JunctionSides& j) { return arrow == j.Arrow; });
    ASSERT_NE(sides, std::end(kJunctionSides)) << line;
    ASSERT_TRUE(seen.insert(arrow + code).second) << "twice: " << line;
    const std::vector<std::string> codes =
        code == "any" ? std::vector<std::string>{"000", "010", "020"} : std::vector<std::string>{code};
    for (const std::string& digits : codes) {
      ASSERT_EQ(digits.size(), 3u) << line;
      std::string page = {25, 80};
      std::vector<Cell> cells(80 * 25, 0);
      const auto put = [&](int row, int column, std::uint8_t character) {
        cells[static_cast<std::size_t>(CellIndex(row, column) - 1)] = MakeCell(character, 0x07);
      };
      for (int digit = 0; digit < 3; ++digit) {
        const int weight = digits[static_cast<std::size_t>(digit)] - '0';
        ASSERT_TRUE(weight >= 0 && weight <= 2) << line;
        const int* offset = sides->Sides[digit];
        put(kRow + offset[0], kColumn + offset[1], LineOfWeight(weight, offset[0]));
      }
      put(kRow + sides->Ahead[0], kColumn + sides->Ahead[1], 0xCE);
      put(kRow, kColumn, 'Z');
      for (Cell cell : cells) {
        page += static_cast<char>(CellCharacter(cell));
        page += static_cast<char>(CellAttribute(cell));
      }
      dir.Write("PAGE.BIN", page);
      // Each style in turn from the same cell: draw, switch off, step back.
      int laid[4] = {};
      auto state = std::make_unique<EditorState>();
      InstallHeadless();
      PushGoto(kRow, kColumn);
      for (int style = 0; style < 4; ++style) {
        PushKeys({kKeyF4, kStyleKeys[style], sides->Key});
        HeadlessPushProbe([&, style] { laid[style] = CellCharacter(PageCell(*state, kRow, kColumn)); });
        PushKeys({kKeyF4, sides->Back});
      }
      PushKeys({kKeyF10, 'y'});
      SetCommandTail("PAGE.BIN");
      EndProgram(RunZentile(*state));
      ASSERT_FALSE(HeadlessScriptExhausted()) << line;
      for (int style = 0; style < 4; ++style) {
        EXPECT_EQ(laid[style], expected[style])
            << arrow << " " << digits << " style " << style + 1 << ": laid " << std::hex << laid[style];
        ++checked;
      }
    }
  }
  // 100 entries of four styles, the straight ones for each of their three codes.
  EXPECT_EQ(seen.size(), 100u);
  EXPECT_EQ(checked, 4 * (96 + 4 * 3));
}

// ---------------------------------------------------------------------------
// DrawStep on a page of its own
// ---------------------------------------------------------------------------

class DrawStepTest : public ::testing::Test {
 protected:
  // Also called by hand in the drag test, to give each case a fresh screen and page.
  void SetUp() override {
    InstallHeadless();
    s = std::make_unique<EditorState>();
  }
  // Moves the cursor without any key handling, so nothing is painted, drawn or wrapped on the way.
  // The range is not checked either.
  void At(int row, int column) {
    s->CursorRow = row;
    s->CursorColumn = column;
  }
  // The page storage itself, for setting up and reading back.
  Cell& Page(int row, int column) { return s->Page[CellIndex(row, column) - 1]; }
  std::unique_ptr<EditorState> s;
};

// The three neighbours that are not ahead each weigh 1, hence code 111, and with the arm towards
// Up they make the single cross 0xC5. The double line in the north would change the result if it
// were read.
TEST_F(DrawStepTest, NeighboursCountByCharacterWhateverTheirColour) {
  s->DrawStyle = DrawStyle::Single;
  s->CurrentAttribute = 0x1E;
  At(10, 10);
  Page(10, 9) = MakeCell(0xC4, 0x00);   // west, black on black
  Page(11, 10) = MakeCell(0xB3, 0xFF);  // south
  Page(10, 11) = MakeCell(0xC4, 0x4C);  // east
  Page(9, 10) = MakeCell(0xBA, 0x07);   // north: ahead of Up, never read
  DrawStep(*s, Direction::Up);          // code 111
  EXPECT_EQ(Page(10, 10), MakeCell(0xC5, 0x1E));
  EXPECT_EQ(ShownCellAt(10, 10).Character, 0xC5);
  EXPECT_EQ(ShownCellAt(10, 10).Background, 1);
}

TEST_F(DrawStepTest, WhatTheCursorCellHeldPlaysNoPart) {
  s->DrawStyle = DrawStyle::Double;
  At(4, 4);
  Page(4, 4) = MakeCell(0xCE, 0x70);
  DrawStep(*s, Direction::Left);
  EXPECT_EQ(Page(4, 4), MakeCell(0xCD, 0x07));
}

// Cells (1,80) and (2,1) have the indexes 80 and 81, and (3,80) and (4,1) have 240 and 241. A
// neighbour found by index alone would therefore add a side arm and turn the upright 0xB3 into a
// junction.
TEST_F(DrawStepTest, NeighboursOffThePageWeighNothing) {
  s->DrawStyle = DrawStyle::Single;
  // Beside the edges, the cells next in memory belong to other rows and must
  // not be taken for neighbours.
  Page(1, 80) = MakeCell(0xC4, 0x07);  // memory's west of (2,1)
  At(2, 1);
  DrawStep(*s, Direction::Down);
  EXPECT_EQ(CellCharacter(Page(2, 1)), 0xB3);
  Page(4, 1) = MakeCell(0xC4, 0x07);  // memory's east of (3,80)
  At(3, 80);
  DrawStep(*s, Direction::Up);
  EXPECT_EQ(CellCharacter(Page(3, 80)), 0xB3);
  // North of (1,5) would be index 5 - 80 = -75, before the start of the page.
  At(1, 5);  // nothing north of row 1
  DrawStep(*s, Direction::Left);
  EXPECT_EQ(CellCharacter(Page(1, 5)), 0xC4);
}

TEST_F(DrawStepTest, SouthOfTheLastPageRowIsNotRead) {
  s->DrawStyle = DrawStyle::Single;
  // With the status line hidden the cursor may reach the bottom row, so LastRow has to equal
  // LineCount. The two fields are set together here because no key handling does it.
  s->StatusShown = false;
  s->LastRow = 25;
  Page(26, 10) = MakeCell(0xB3, 0x07);  // storage beyond a 25-line page
  At(25, 10);
  DrawStep(*s, Direction::Right);
  EXPECT_EQ(CellCharacter(Page(25, 10)), 0xC4);
}

// The southern limit is the page's line count, not the last row the cursor may reach: row 25 is
// out of the cursor's reach here but still joins. Its up arm and the step to the right make the
// corner 0xDA.
TEST_F(DrawStepTest, TheBottomRowUnderTheStatusLineCountsAsSouth) {
  s->DrawStyle = DrawStyle::Single;
  Page(25, 10) = MakeCell(0xB3, 0x07);
  At(24, 10);
  DrawStep(*s, Direction::Right);  // code 100: south single
  EXPECT_EQ(CellCharacter(Page(24, 10)), 0xDA);
}

TEST_F(DrawStepTest, OtherKeysAndNoStyleDrawNothing) {
  At(5, 5);
  s->DrawStyle = DrawStyle::Single;
  // Home goes through HandleLoopKey because DrawStep takes only the four directions. The pen is
  // up, so a cell still equal to 0 shows that nothing was drawn or painted.
  HandleLoopKey(*s, kKeyHome);  // a move that is no arrow draws nothing
  EXPECT_EQ(Page(5, 5), 0);
  EXPECT_EQ(Page(5, 1), 0);
  At(5, 5);
  s->DrawStyle = DrawStyle::None;
  for (Direction d : {Direction::Up, Direction::Down, Direction::Left, Direction::Right}) DrawStep(*s, d);
  EXPECT_EQ(Page(5, 5), 0);
}

// Erasing writes 0x1E00 rather than 0: the character goes, but the cell takes the current colour
// and shows as a blue blank. The line character in the next cell has no influence.
TEST_F(DrawStepTest, EraseLeavesCharacterZeroInTheCurrentColour) {
  s->DrawStyle = DrawStyle::Erase;
  s->CurrentAttribute = 0x1E;
  Page(7, 7) = MakeCell('Q', 0x4F);
  Page(7, 8) = MakeCell(0xC4, 0x07);
  At(7, 7);
  DrawStep(*s, Direction::Right);
  EXPECT_EQ(Page(7, 7), MakeCell(0, 0x1E));
  EXPECT_EQ(ShownCellAt(7, 7).Background, 1);
}

// The source lies one step behind the arrow in index terms: +80 for Up, -80 for Down, +1 for Left,
// -1 for Right. Left from (4,80), index 320, copies 321, which is (5,1). Right from index 1 would
// need 0, and Down from index 40 would need -40, so both leave the cell alone.
TEST_F(DrawStepTest, DragCountsTheSourceAlongTheWorkBuffer) {
  struct Case {
    const char* Name;
    int Row, Column;
    Direction Arrow;
    int SourceRow, SourceColumn;  // 0: no source, nothing is copied
  } cases[] = {
      {"Up copies the cell below", 8, 8, Direction::Up, 9, 8},
      {"Down copies the cell above", 8, 8, Direction::Down, 7, 8},
      {"Left copies the cell to the right", 8, 8, Direction::Left, 8, 9},
      {"Right copies the cell to the left", 8, 8, Direction::Right, 8, 7},
      {"Left from column 80 copies column 1 of the next row", 4, 80, Direction::Left, 5, 1},
      {"Right from column 1 copies column 80 of the row above", 3, 1, Direction::Right, 2, 80},
      {"Right from the first cell has no source", 1, 1, Direction::Right, 0, 0},
      {"Down from row 1 has no source", 1, 40, Direction::Down, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    s->DrawStyle = DrawStyle::Drag;
    s->CurrentAttribute = 0x2F;
    // Gives cells 1 or 80 apart different contents, so a wrong source shows up. Cell (8,8) has
    // index 568 and character 568 % 200 + 32 = 200, its right neighbour 201. None of the expected
    // cells has the attribute 0x2F, so the comparison also proves that a drag copies the source's
    // colour.
    for (int i = 1; i <= kPageCells; ++i) s->Page[i - 1] = MakeCell(static_cast<std::uint8_t>(i % 200 + 32), i % 128);
    const Cell before = Page(c.Row, c.Column);
    At(c.Row, c.Column);
    DrawStep(*s, c.Arrow);
    const Cell expected = c.SourceRow ? Page(c.SourceRow, c.SourceColumn) : before;
    EXPECT_EQ(Page(c.Row, c.Column), expected) << c.Name;
    EXPECT_EQ(ShownCellAt(c.Row, c.Column).Character, CellCharacter(expected)) << c.Name;
  }
}

TEST_F(DrawStepTest, DragUpFromTheLastRowOfASixtyLinePageCopiesNothing) {
  SetGraphicsLines(60);
  s->Geometry.LineCount = 60;
  s->StatusShown = false;
  s->LastRow = 60;
  s->DrawStyle = DrawStyle::Drag;
  Page(60, 5) = MakeCell('Z', 0x1E);
  At(60, 5);
  DrawStep(*s, Direction::Up);
  EXPECT_EQ(Page(60, 5), MakeCell('Z', 0x1E));
  EXPECT_EQ(ShownCellAt(60, 5).Character, 'Z');
}

// ---------------------------------------------------------------------------
// The draw menu
// ---------------------------------------------------------------------------

const std::string kDrawPrompt =
    " F1-\xDA\xC4\xBF  F2-\xC9\xCD\xBB  F3-\xD6\xC4\xB7  F4-\xD5\xCD\xB8  F5-Erase  F6-Drag" + std::string(30, ' ');

TEST(DrawMenu, EachKeyChoosesItsStyleAndHint) {
  struct Case {
    KeyCode Key;
    DrawStyle Style;
    std::string Hint;  // before the blanks that make it 77 characters
  } cases[] = {
      {kKeyF1, DrawStyle::Single, " \xDA\xC4\xBF F4 - Draw Off"},
      {kKeyF2, DrawStyle::Double, " \xC9\xCD\xBB F4 - Draw Off"},
      {kKeyF3, DrawStyle::DoubleVertical, " \xD6\xC4\xB7 F4 - Draw Off"},
      {kKeyF4, DrawStyle::DoubleHorizontal, " \xD5\xCD\xB8 F4 - Draw Off"},
      {kKeyF5, DrawStyle::Erase, " F4 - Eraser Off"},
      {kKeyF6, DrawStyle::Drag, " F4 - Drag Off"},
  };
  for (const Case& c : cases) {
    InstallHeadless();
    EditorState s;
    s.HintLine = kPenUpHint;
    std::string shown;
    // The probe stands before the key in the script, so it runs while the menu waits and catches
    // the prompt on row 25. Queued after the key, it would come too late.
    HeadlessPushProbe([&] { shown = ScreenRowText(25); });
    HeadlessPushKey(c.Key);
    DrawMenu(s);
    // The prompt text takes 50 characters and its 30 blanks fill the row to 80, so remains of an
    // older line would fail here.
    EXPECT_EQ(shown, kDrawPrompt);
    EXPECT_EQ(s.DrawStyle, c.Style);
    EXPECT_EQ(s.HintLine, c.Hint + std::string(77 - c.Hint.size(), ' '));
    EXPECT_FALSE(HeadlessScriptExhausted());
  }
}

TEST(DrawMenu, AnyOtherKeyChoosesNothing) {
  for (KeyCode key : {kKeyEsc, kKeyF7, kKeyEnter, static_cast<KeyCode>('1'), kKeyRight}) {
    InstallHeadless();
    EditorState s;
    s.HintLine = kPenDownHint;
    HeadlessPushKey(key);
    DrawMenu(s);
    EXPECT_EQ(s.DrawStyle, DrawStyle::None) << key;
    EXPECT_EQ(s.HintLine, kPenDownHint) << key;
  }
}

// The script is left empty on purpose: a menu that asked for a key would exhaust it. The hint
// becomes kPenUpHint even though the pen is down, and PenDown itself stays as it was.
TEST(DrawMenu, WithAStyleInForceSwitchesOffWithoutAPrompt) {
  InstallHeadless();
  EditorState s;
  s.DrawStyle = DrawStyle::DoubleVertical;
  s.PenDown = true;
  s.HintLine = kPenDownHint;
  DrawMenu(s);
  EXPECT_EQ(s.DrawStyle, DrawStyle::None);
  EXPECT_EQ(s.HintLine, kPenUpHint);
  EXPECT_TRUE(s.PenDown);
  EXPECT_FALSE(HeadlessScriptExhausted());  // no key was read
  EXPECT_EQ(ScreenRowText(25), std::string(80, ' '));
}

// With the status line hidden, row 25 belongs to the page, and the prompt covers it for a while.
// Afterwards both its letters and its colour must be back.
TEST(DrawMenu, WithTheStatusLineHiddenGivesTheBottomRowBack) {
  InstallHeadless();
  EditorState s;
  const std::string bottom = HideStatusOverLetteredBottomRow(s, 0x1E);
  HeadlessPushKey(kKeyF2);
  DrawMenu(s);
  EXPECT_EQ(s.DrawStyle, DrawStyle::Double);
  EXPECT_EQ(ScreenRowText(25), bottom);
  EXPECT_EQ(ShownCellAt(25, 1).Background, 1);
}

// ---------------------------------------------------------------------------
// Walks through the editor
// ---------------------------------------------------------------------------

TEST(LineDrawingWalk, TheStatusLineShowsTheStyleAndDrawingArrowsDoNotPaint) {
  // RunKeys takes only key codes, so this test queues its script itself to place a probe between
  // the drawing step and the second F4.
  InstallHeadless();
  for (KeyCode key : GoTo(6, 6)) HeadlessPushKey(key);
  for (KeyCode key : {kKeyPgDn, kKeyF4, kKeyF1, kKeyRight}) HeadlessPushKey(key);
  std::string status;
  HeadlessPushProbe([&] { status = ScreenRowText(25); });
  for (KeyCode key : {kKeyF4, kKeyRight, kKeyF10, static_cast<KeyCode>('y')}) HeadlessPushKey(key);
  SetCommandTail("");
  EditorState s;
  EndProgram(RunZentile(s));
  EXPECT_FALSE(HeadlessScriptExhausted());
  // The three slices cover columns 2 to 80 of the row: 17 characters of hint, 57 blanks and 5 for
  // the cursor position.
  EXPECT_EQ(status.substr(1, 17), "\xDA\xC4\xBF F4 - Draw Off");
  EXPECT_EQ(status.substr(18, 57), std::string(57, ' '));
  EXPECT_EQ(status.substr(75, 5), "6,7  ");
  EXPECT_EQ(PageCell(s, 6, 6), MakeCell(0xC4, 0x07));
  // After F4 the pen paints again: the empty cell takes the colour, no line.
  EXPECT_EQ(PageCell(s, 6, 7), MakeCell(0, 0x07));
  EXPECT_EQ(s.DrawStyle, DrawStyle::None);
  EXPECT_TRUE(s.PenDown);
  EXPECT_EQ(s.HintLine.substr(1), kPenUpHint.substr(1));
}

// PgDn has put the pen down and Esc is used up by the menu, so the Right paints (7,7) with the
// colour and leaves its character 0.
TEST(LineDrawingWalk, AfterTheMenuIsEscapedArrowsOnlyMoveAndPaint) {
  auto s = RunKeys(Join({GoTo(7, 7), {kKeyPgDn, kKeyF4, kKeyEsc, kKeyRight}}));
  EXPECT_EQ(s->DrawStyle, DrawStyle::None);
  EXPECT_EQ(PageCell(*s, 7, 7), MakeCell(0, 0x07));
  EXPECT_EQ(s->CursorColumn, 8);
}

}  // namespace
