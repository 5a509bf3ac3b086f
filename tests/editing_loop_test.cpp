// The editing loop: key map, typing, pen, status line and the bottom row,
// run as the whole program on the headless console.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "console/key_decoder.h"
#include "support/headless_run.h"
#include "support/key_script.h"

namespace {

// Runs the editor the way a user would meet it: tests queue keys, pastes and probes in order, then
// start the whole program, which works through that script until F10 and y end it. Probes are
// closures called at their place in the script, so they see the screen and the editor state in
// mid-session. The state lives in the fixture's s, which outlasts the program and is checked again
// afterwards. Cursor moves, the key table, the position field and the fixed hint texts are tested
// directly, without a script. Shown builds the expected screen cell from a character and an
// attribute byte.
ShownCell Shown(std::uint8_t character, Attribute attribute) {
  // The low four bits are the foreground, the next three the background and the top bit is blink.
  // 9Eh gives foreground 14, background 1 and blinking on.
  return ShownCell{character, static_cast<std::uint8_t>(attribute & 15),
                   static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & 0x80) != 0};
}

class EditingLoopTest : public ::testing::Test {
 protected:
  // Tests that run the program several times call InstallHeadless again for each case, because
  // this covers just the first run.
  void SetUp() override { InstallHeadless(); }
  // Queues without running anything: the program has not started yet, so keys and probes take
  // effect later, in the order they were queued.
  void Keys(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) HeadlessPushKey(key);
  }
  // The closure runs during RunZentile, so whatever it captures by reference must live until then.
  // Closures that need the editor capture this and read s when called, because s may still be null
  // when they are queued.
  void Probe(std::function<void()> probe) { HeadlessPushProbe(std::move(probe)); }
  // Runs the editor over the queued script, which must end it with F10 y.
  void Run(const std::string& tail = "") {
    SetCommandTail(tail);
    // Assigned before the program starts, so that queued probes find the new state through s. It
    // is kept after the run for the checks that follow.
    s = std::make_unique<EditorState>();
    EndProgram(RunZentile(*s));
    EXPECT_FALSE(HeadlessScriptExhausted());
    EXPECT_EQ(HeadlessExitCode(), 0);
  }
  // F10 opens the question and y answers it. The pair must be queued where the editing loop reads
  // keys: with a menu or question still open, F10 would go to that instead.
  void Quit() { Keys({kKeyF10, 'y'}); }

  // Declared before s, so it is destroyed after the editor state.
  TempDir dir;
  std::unique_ptr<EditorState> s;
};

// --- Cursor moves --------------------------------------------------------

struct MoveCase {
  int Row, Column;  // cursor before the key
  bool Hidden;      // status line hidden: the cursor may reach row 25
  KeyCode Key;
  int WantRow, WantColumn;
};

const MoveCase kMoveCases[] = {
    {1, 5, false, kKeyUp, 24, 5},     // Up at row 1 wraps to the last row
    {1, 5, true, kKeyUp, 25, 5},      // ... which is row 25 with the status line hidden
    {24, 5, false, kKeyDown, 1, 5},   // Down at the last row wraps to row 1
    {24, 5, true, kKeyDown, 25, 5},
    {25, 5, true, kKeyDown, 1, 5},
    {7, 1, false, kKeyLeft, 7, 80},   // Left at column 1 wraps within the row
    {7, 80, false, kKeyRight, 7, 1},  // Right at column 80 wraps within the row
    {7, 40, false, kKeyLeft, 7, 39},
    {7, 40, false, kKeyRight, 7, 41},
    {7, 40, false, kKeyUp, 6, 40},
    {7, 40, false, kKeyDown, 8, 40},
    {7, 40, false, kKeyHome, 7, 1},
    {7, 40, false, kKeyEnd, 7, 80},
    {7, 40, false, kKeyCtrlHome, 1, 1},
    {7, 40, false, kKeyCtrlEnd, 24, 80},
    {7, 40, true, kKeyCtrlEnd, 25, 80},
};

TEST(MoveCursorTest, MovesAndWrapsAsTheKeyMapSays) {
  for (const MoveCase& c : kMoveCases) {
    EditorState s;
    // LastRow and StatusShown are set together because they describe one condition: 25 usable rows
    // when the line is hidden, 24 when it covers row 25.
    s.LastRow = c.Hidden ? 25 : 24;
    s.StatusShown = !c.Hidden;
    s.CursorRow = c.Row;
    s.CursorColumn = c.Column;
    // The return value tells whether the key was a cursor move. A wrapped move still counts as
    // one, so true is expected for the whole table.
    EXPECT_TRUE(MoveCursor(s, c.Key));
    EXPECT_EQ(s.CursorRow, c.WantRow) << "key " << c.Key << " from " << c.Row << "," << c.Column;
    EXPECT_EQ(s.CursorColumn, c.WantColumn) << "key " << c.Key << " from " << c.Row << "," << c.Column;
  }
  // A new state starts at row 1, column 1, and other keys must return false and leave it there.
  EditorState s;
  // The cast gives the braced list a single element type; a plain char among KeyCode values would
  // not compile.
  for (KeyCode other : {kKeyPgDn, kKeyInsert, kKeyF1, static_cast<KeyCode>('a')}) {
    EXPECT_FALSE(MoveCursor(s, other));
    EXPECT_EQ(s.CursorRow, 1);
    EXPECT_EQ(s.CursorColumn, 1);
  }
}

TEST(CommandTable, EachKeyRunsItsNamedCommandAndCharacterKeysNone) {
  const struct {
    KeyCode Key;
    EditorCommand Command;
  } bound[] = {
      {kKeyUp, MoveUp},           {kKeyDown, MoveDown},          {kKeyLeft, MoveLeft},
      {kKeyRight, MoveRight},     {kKeyHome, MoveToRowStart},    {kKeyEnd, MoveToRowEnd},
      {kKeyCtrlHome, MoveToPageStart}, {kKeyCtrlEnd, MoveToPageEnd}, {kKeyAltX, PickCharacter},
      {kKeyAltC, PickColor},      {kKeyF1, CharacterChart},      {kKeyF2, ColorMenu},
      {kKeyF3, BlockMenu},        {kKeyF4, DrawMenu},            {kKeyF9, FileMenu},
      {kKeyF10, QuitQuestion},    {kKeyInsert, InsertCharacter}, {kKeyPgDn, PenDown},
      {kKeyPgUp, PenUp},          {kKeyDelete, DeleteCharacter}, {kKeyAltF1, ToggleStatusLine},
      {kKeyF5, ShapeMenu},        {kKeyF6, FillMenu},            {kKeyF7, HalfBlockBrush},
      {kKeyF8, TransformMenu},
  };
  for (const auto& b : bound) EXPECT_EQ(CommandForKey(b.Key), b.Command) << b.Key;
  // Character keys type through TypeCharacter; keys without a tool do nothing.
  for (KeyCode key : {KeyCode{1}, KeyCode{'a'}, kKeyEnter, kKeyEsc, KeyCode{255},
                      AltLetterKey('Q'), KeyCode{0}})
    EXPECT_EQ(CommandForKey(key), nullptr) << key;
}

TEST(CommandTable, EveryCommandHasOneNameALineAndAKey) {
  std::set<std::string_view> names;
  for (const NamedCommand& c : EditorCommands()) {
    EXPECT_TRUE(names.insert(c.Name).second) << "two commands named " << c.Name;
    EXPECT_EQ(FindCommand(c.Name), &c) << c.Name;
    EXPECT_NE(c.Run, nullptr) << c.Name;
    EXPECT_FALSE(c.Description.empty()) << c.Name;
    EXPECT_EQ(c.Description.find('\n'), std::string_view::npos) << c.Name;
    EXPECT_EQ(c.Name.find_first_not_of("abcdefghijklmnopqrstuvwxyz-"), std::string_view::npos) << c.Name;
  }
  EXPECT_EQ(FindCommand("no-such-command"), nullptr);
  std::set<std::string_view> bound;
  std::set<KeyCode> keys;
  for (const KeyBinding& b : LoopKeyBindings()) {
    EXPECT_NE(FindCommand(b.Command), nullptr) << "key " << b.Key << " names " << b.Command;
    EXPECT_TRUE(keys.insert(b.Key).second) << "key " << b.Key << " bound twice";
    bound.insert(b.Command);
  }
  EXPECT_EQ(bound, names) << "a command no key runs";
}

// A row of the README's key table: its keys, the command and what it does.
struct KeyTableRow {
  std::string Keys;
  std::string Command;  // empty for a row of no command (any character, a paste)
  std::string Action;
};

// The table under "### Keys" in the README, rows of "| keys | `command` | action |".
std::vector<KeyTableRow> ReadmeKeyTable() {
  std::ifstream in(ZEN_README);
  std::vector<KeyTableRow> rows;
  bool inKeys = false;
  bool inTable = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("### ", 0) == 0) inKeys = line == "### Keys";
    if (!inKeys) continue;
    if (line.empty() || line[0] != '|') {
      if (inTable) break;
      continue;
    }
    inTable = true;
    std::vector<std::string> cells;
    for (std::size_t at = 1; at < line.size();) {
      const std::size_t bar = line.find('|', at);
      if (bar == std::string::npos) break;
      std::string cell = line.substr(at, bar - at);
      cell.erase(0, cell.find_first_not_of(' '));
      cell.erase(cell.find_last_not_of(' ') + 1);
      cells.push_back(cell);
      at = bar + 1;
    }
    if (cells.size() != 3 || cells[0] == "key" || cells[0].rfind("---", 0) == 0) continue;  // the heading
    std::string command = cells[1];
    if (command.size() >= 2 && command.front() == '`' && command.back() == '`') command = command.substr(1, command.size() - 2);
    rows.push_back({cells[0], command, cells[2]});
  }
  return rows;
}

// The README's key table comes from the command list: each command has one
// row, in the list's order, its keys those the key map binds to it and its
// action its own line, more words after it only as sentences of their own.
TEST(CommandTable, TheReadmeKeyTableNamesEveryCommandWithItsKeysAndLine) {
  const std::vector<KeyTableRow> rows = ReadmeKeyTable();
  ASSERT_FALSE(rows.empty()) << "no key table under ### Keys in " << ZEN_README;
  std::vector<std::string_view> order;
  for (const KeyTableRow& row : rows) {
    if (row.Command.empty()) continue;
    SCOPED_TRACE(row.Command);
    const NamedCommand* command = FindCommand(row.Command);
    ASSERT_NE(command, nullptr) << "the README names a command there is none of";
    order.push_back(command->Name);
    const std::string_view action = row.Action;
    EXPECT_TRUE(action.substr(0, command->Description.size()) == command->Description &&
                (action.size() == command->Description.size() ||
                 action.substr(command->Description.size(), 2) == ". "))
        << "the README says \"" << row.Action << "\" for \"" << command->Description << "\"";
    // Its keys, each a name of the fixture scripts, and the key map's keys for it.
    std::set<KeyCode> written;
    for (std::size_t at = 0; at <= row.Keys.size();) {
      std::size_t comma = row.Keys.find(", ", at);
      if (comma == std::string::npos) comma = row.Keys.size();
      const std::string name = row.Keys.substr(at, comma - at);
      std::vector<KeyCode> keys;
      std::string error;
      EXPECT_TRUE(ParseKeyScript(name, keys, error) && keys.size() == 1) << "no key named " << name;
      written.insert(keys.begin(), keys.end());
      at = comma + 2;
    }
    std::set<KeyCode> bound;
    for (const KeyBinding& b : LoopKeyBindings())
      if (b.Command == command->Name) bound.insert(b.Key);
    EXPECT_EQ(written, bound) << "the README's keys are " << row.Keys;
  }
  std::vector<std::string_view> listed;
  for (const NamedCommand& c : EditorCommands()) listed.push_back(c.Name);
  EXPECT_EQ(order, listed) << "the README's rows are not the command list, one each in its order";
}

TEST_F(EditingLoopTest, ArrowsThroughTheLoopWrapAroundThePage) {
  Keys({kKeyUp});  // row 1 -> 24
  Probe([] { EXPECT_EQ(ShownCellAt(24, 1), Shown('+', kAttrMarker)); });
  // Down takes row 24 back to row 1, then Left from column 1 wraps to column 80 of that row. The
  // Right that follows brings the cursor back to the start.
  Keys({kKeyDown, kKeyLeft});  // row 1, column 80
  Probe([] { EXPECT_EQ(ShownCellAt(1, 80), Shown('+', kAttrMarker)); });
  Keys({kKeyRight});
  Quit();
  Run();
  EXPECT_EQ(s->CursorRow, 1);
  EXPECT_EQ(s->CursorColumn, 1);
  // The marker never enters the page.
  for (Cell cell : s->Page) ASSERT_EQ(cell, 0);
}

// --- Typing ------------------------------------------------------------

TEST_F(EditingLoopTest, DeleteEmptiesTheCellAndTheCursorStays) {
  // x goes to column 1 and y to column 2, which leaves the cursor on column 3. Left returns it to
  // y, and Delete empties that cell without moving.
  Keys({'x', 'y', kKeyLeft, kKeyDelete});
  Probe([] {
    // The emptied cell shows under the marker only once the marker moves.
    EXPECT_EQ(ShownCellAt(1, 2), Shown('+', kAttrMarker));
    EXPECT_EQ(ShownCellAt(1, 1), Shown('x', 7));
  });
  Keys({kKeyLeft});
  // An empty cell is the value 0, meaning character 0 in attribute 0, and not a space in colour 7.
  Probe([] { EXPECT_EQ(ShownCellAt(1, 2), Shown(0, 0)); });
  Quit();
  Run();
  EXPECT_EQ(PageCell(*s, 1, 2), 0);
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('x', 7));
}

TEST_F(EditingLoopTest, UnknownKeysChangeNothing) {
  Keys({'m', kKeyLeft, AltLetterKey('Q'), AltLetterKey('W'), AltLetterKey('R'), static_cast<KeyCode>(-1), 0});
  Quit();
  Run();
  EXPECT_EQ(s->CursorRow, 1);
  EXPECT_EQ(s->CursorColumn, 1);
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('m', 7));
  EXPECT_EQ(s->CurrentCharacter, 'm');
  for (int i = 1; i < kPageCells; ++i) ASSERT_EQ(s->Page[i], 0);
}

// --- Picking up character and colour -----------------------------------

TEST_F(EditingLoopTest, AltXTakesTheCharacterUnderTheCursor) {
  // Typing overwrites: Left puts the cursor back on k, z replaces it, and the second Left returns
  // to the z before it is picked up.
  Keys({'k', kKeyLeft, 'z', kKeyLeft, kKeyAltX});
  Probe([this] { EXPECT_EQ(s->CurrentCharacter, 'z'); });
  // The empty cell holds character 0, so picking it up replaces z with 0 and does not leave the
  // old character in place.
  Keys({kKeyRight, kKeyAltX});  // an empty cell
  Quit();
  Run();
  EXPECT_EQ(s->CurrentCharacter, 0);
}

TEST_F(EditingLoopTest, AltCTakesTheColourUnderTheCursor) {
  SetCommandTail("");
  s = std::make_unique<EditorState>();
  // A cell in 9Eh: blinking yellow on blue.
  Probe([this] { SetPageCell(*s, 3, 3, MakeCell('c', 0x9E)); });
  // From row 1, column 1, two Downs and two Rights reach the cell that the probe filled at row 3,
  // column 3.
  Keys({kKeyDown, kKeyDown, kKeyRight, kKeyRight, kKeyAltC});
  Probe([this] {
    EXPECT_EQ(s->CurrentAttribute, 0x9E);
    // Foreground counts blink as 16 more: 9Eh has 14 in its low four bits and the blink bit set,
    // so 14 + 16 = 30. The background keeps just its three bits, here 1.
    EXPECT_EQ(s->Foreground, 30);
    EXPECT_EQ(s->Background, 1);
    // The position field shows the colour picked up.
    EXPECT_EQ(ShownCellAt(25, 76), Shown('3', 0x9E));
  });
  // Attribute 0 is taken over as it is, so all three colour fields drop to 0 and do not fall back
  // to the starting colour 7.
  Keys({kKeyRight, kKeyAltC});  // an empty cell
  Quit();
  EndProgram(RunZentile(*s));
  EXPECT_FALSE(HeadlessScriptExhausted());
  EXPECT_EQ(s->CurrentAttribute, 0);
  EXPECT_EQ(s->Foreground, 0);
  EXPECT_EQ(s->Background, 0);
}

// --- Pen ---------------------------------------------------------------

TEST_F(EditingLoopTest, PenDownPaintsTheCellBeingLeft) {
  s = std::make_unique<EditorState>();
  // The page, colour and cursor are set from a probe, and so inside the running program, after
  // start-up has done its own setting up.
  Probe([this] {
    SetPageCell(*s, 5, 10, MakeCell('p', 0x07));
    SetPageCell(*s, 5, 11, MakeCell('q', 0x07));
    s->CurrentAttribute = 0x2A;
    s->CursorRow = 5;
    s->CursorColumn = 10;
  });
  // Lowering the pen paints nothing yet; it changes the marker from + to *.
  Keys({kKeyPgDn});
  Probe([] { EXPECT_EQ(ShownCellAt(5, 10), Shown('*', kAttrMarker)); });
  // Painting happens on leaving column 10 and changes the attribute alone: the p stays and its
  // colour goes from 07h to 2Ah.
  Keys({kKeyRight});
  Probe([] { EXPECT_EQ(ShownCellAt(5, 10), Shown('p', 0x2A)); });
  // The pen is lifted while the cursor stands on q in column 11, so the move to column 12 leaves q
  // in 07h.
  Keys({kKeyPgUp, kKeyRight});
  Probe([] { EXPECT_EQ(ShownCellAt(5, 12), Shown('+', kAttrMarker)); });
  Quit();
  SetCommandTail("");
  EndProgram(RunZentile(*s));
  EXPECT_FALSE(HeadlessScriptExhausted());
  EXPECT_EQ(PageCell(*s, 5, 10), MakeCell('p', 0x2A));
  EXPECT_EQ(PageCell(*s, 5, 11), MakeCell('q', 0x07));  // left with the pen up
  EXPECT_FALSE(s->PenDown);
}

TEST_F(EditingLoopTest, HomeEndAndCtrlMovesNeverPaint) {
  s = std::make_unique<EditorState>();
  Probe([this] {
    SetPageCell(*s, 4, 4, MakeCell('h', 0x07));
    s->CurrentAttribute = 0x5B;
    s->CursorRow = 4;
    s->CursorColumn = 4;
  });
  // The jumps go from (4,4) to (4,1), (4,80), (1,1) and (24,80). The cells checked below are three
  // of those left with the pen down; a painted one would carry 5Bh.
  Keys({kKeyPgDn, kKeyHome, kKeyEnd, kKeyCtrlHome, kKeyCtrlEnd});
  Quit();
  SetCommandTail("");
  EndProgram(RunZentile(*s));
  EXPECT_EQ(PageCell(*s, 4, 4), MakeCell('h', 0x07));
  EXPECT_EQ(PageCell(*s, 4, 1), 0);
  EXPECT_EQ(PageCell(*s, 1, 1), 0);
}

TEST_F(EditingLoopTest, WithADrawStyleTheArrowsDrawInsteadOfPainting) {
  // With the pen down, a style other than None takes over what an arrow does to the cell it
  // leaves. Single replaces the p with C4h, the horizontal line of code page 437, in the current
  // colour.
  const struct {
    const char* Name;
    DrawStyle Style;
    int Row, Column;
    Cell Want;  // the cell left behind, which held p in 07h
  } cases[] = {
      {"a line in the current colour", DrawStyle::Single, 5, 10, MakeCell(0xC4, 0x2A)},
      // Drag right from the first cell has no source: a paint would show here.
      {"a drag with no source keeps the colour", DrawStyle::Drag, 1, 1, MakeCell('p', 0x07)},
  };
  for (const auto& c : cases) {
    // The console is installed again because the previous case used up its script and ended the
    // program.
    InstallHeadless();
    s = std::make_unique<EditorState>();
    // c is captured by reference, which holds because the probe runs inside RunZentile in this
    // same pass of the loop.
    Probe([this, &c] {
      SetPageCell(*s, c.Row, c.Column, MakeCell('p', 0x07));
      s->CursorRow = c.Row;
      s->CursorColumn = c.Column;
      s->CurrentAttribute = 0x2A;
      s->PenDown = true;
      s->DrawStyle = c.Style;
    });
    Keys({kKeyRight});
    Quit();
    SetCommandTail("");
    EndProgram(RunZentile(*s));
    EXPECT_FALSE(HeadlessScriptExhausted()) << c.Name;
    EXPECT_EQ(PageCell(*s, c.Row, c.Column), c.Want) << c.Name;
    // Whatever is drawn, the arrow still moves the cursor one column to the right.
    EXPECT_EQ(s->CursorColumn, c.Column + 1) << c.Name;
  }
}

// --- Status line -------------------------------------------------------

TEST(PositionTextTest, LeftAlignedAndPaddedToFive) {
  // Five characters fill columns 76 to 80 of the status line. The longest position, 60,80, needs
  // no padding, and shorter ones end in spaces so that they cover the remains of a longer one.
  const struct {
    int Row, Column;
    const char* Want;
  } cases[] = {{1, 1, "1,1  "}, {12, 5, "12,5 "}, {9, 10, "9,10 "}, {60, 80, "60,80"}, {24, 1, "24,1 "}};
  for (const auto& c : cases) EXPECT_EQ(PositionText(c.Row, c.Column), c.Want);
}

// The status texts as the user reads them, written out here rather than
// taken from the program.
const std::string kPenUpText = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgDn-PenDn        ";
// Differs from the pen-up text in the last hint alone and has the same length, so swapping the two
// leaves no old characters behind.
const std::string kPenDownText = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgUp-PenUp        ";

TEST(HintTextTest, TheFixedTextsAreWholeLines) {
  EXPECT_EQ(kPenUpHint, kPenUpText);
  EXPECT_EQ(kPenDownHint, kPenDownText);
  EXPECT_EQ(kPenUpHint.size(), 80u);
  EXPECT_EQ(kPenDownHint.size(), 80u);
  EXPECT_EQ(kBlankLine, std::string(80, ' '));
}

TEST_F(EditingLoopTest, StatusLineCellsExactly) {
  // W is typed at (1,1) and moves the cursor to (1,2); two Downs make it (3,2), the position
  // expected in the field.
  Keys({'W', kKeyDown, kKeyDown});
  Probe([] {
    EXPECT_EQ(ShownCellAt(25, 1), Shown('W', kAttrPrompt));
    // Columns count from 1 and the string from 0, hence column - 1. Column 1 is left out because
    // it shows the current character, and 76 to 80 because the position field covers the end of
    // the hint there.
    for (int column = 2; column <= 75; ++column)
      EXPECT_EQ(ShownCellAt(25, column), Shown(static_cast<std::uint8_t>(kPenUpText[column - 1]), kAttrPrompt))
          << column;
    EXPECT_EQ(ScreenRowText(25, 76, 80), "3,2  ");
    // The field is drawn in the current attribute, still 07h here, and its padding spaces must
    // have that colour too.
    for (int column = 76; column <= 80; ++column)
      EXPECT_EQ(ShownCellAt(25, column), Shown(static_cast<std::uint8_t>("3,2  "[column - 76]), 0x07)) << column;
  });
  Keys({kKeyPgDn});
  Probe([] { EXPECT_EQ(ScreenRowText(25, 2, 75), kPenDownText.substr(1, 74)); });
  Quit();
  Run();
  // The current character is kept in the first position of HintLine itself, so comparisons with
  // the fixed hint begin at index 1.
  EXPECT_EQ(s->HintLine[0], 'W');
  EXPECT_EQ(s->HintLine.substr(1), kPenDownHint.substr(1));
  EXPECT_EQ(s->PositionField, "3,2  ");
}

TEST_F(EditingLoopTest, CharacterZeroShowsAsAnEmptyFirstCell) {
  Probe([] {
    // The current character starts as 0 and is shown as code 0 in the prompt colour, not turned
    // into a space.
    EXPECT_EQ(ShownCellAt(25, 1), Shown(0, kAttrPrompt));
    EXPECT_EQ(ScreenRowText(25, 76, 80), "1,1  ");
  });
  Quit();
  Run();
}

// --- Status line hidden and the bottom row ----------------------------

TEST_F(EditingLoopTest, HidingTheStatusLineShowsThePageBottomRow) {
  // Type on row 25 while it is uncovered, then cover and uncover it.
  Keys({kKeyAltF1, kKeyCtrlEnd, 'Z', kKeyRight, 'a', 'b'});  // (25,80) Z, (25,2) a, (25,3) b
  // Z in column 80 wraps the cursor to column 1 of the same row, Right skips to column 2, and a
  // and b fill columns 2 and 3. That is why the marker stands in column 4.
  Probe([this] {
    EXPECT_EQ(s->LastRow, 25);
    EXPECT_FALSE(s->StatusShown);
    EXPECT_EQ(ShownCellAt(25, 80), Shown('Z', 7));
    EXPECT_EQ(ShownCellAt(25, 4), Shown('+', kAttrMarker));
  });
  Keys({kKeyUp, kKeyAltF1});
  Probe([this] {
    EXPECT_TRUE(s->StatusShown);
    EXPECT_EQ(s->LastRow, 24);
    // BottomRowSave counts from 0, so index 79 is column 80. The row under the status line is held
    // there while it is covered.
    EXPECT_EQ(s->BottomRowSave[79], MakeCell('Z', 7));
    EXPECT_EQ(ScreenRowText(25, 2, 10), kPenUpHint.substr(1, 9));
  });
  Keys({kKeyAltF1});
  Probe([this] {
    for (int column = 1; column <= 80; ++column)
      EXPECT_EQ(ShownCellAt(25, column).Character, CellCharacter(PageCell(*s, 25, column))) << column;
  });
  Quit();
  Run();
}

TEST_F(EditingLoopTest, ShowingTheStatusLineMovesTheCursorOffTheCoveredRow) {
  // Ctrl+End reaches (25,80) while the line is hidden. Showing the line again would leave the
  // cursor beneath it, so it moves up to row 24 and keeps its column.
  Keys({kKeyAltF1, kKeyCtrlEnd, kKeyAltF1});
  Probe([this] {
    EXPECT_EQ(s->CursorRow, 24);
    EXPECT_EQ(s->CursorColumn, 80);
    EXPECT_EQ(ShownCellAt(24, 80), Shown('+', kAttrMarker));
  });
  // Typing confirms that the move was real and not just a change of the marker: the t must land on
  // row 24 and leave row 25 empty.
  Keys({'t'});
  Quit();
  Run();
  EXPECT_EQ(PageCell(*s, 24, 80), MakeCell('t', 7));
  EXPECT_EQ(PageCell(*s, 25, 80), 0);
}

TEST_F(EditingLoopTest, QuitQuestionAnsweredNoWithTheStatusLineHiddenGivesThePageBack) {
  // Z fills (25,80), the cursor wraps, and Y fills (25,1). That Y comes before F10, so it is page
  // text and not an answer; the prompt will cover both letters.
  Keys({kKeyAltF1, kKeyCtrlEnd, 'Z', 'Y', kKeyUp, kKeyF10});
  Probe([] {
    EXPECT_EQ(ScreenRowText(25, 1, 13), "QUIT: (Y/N) ?");
    for (int column = 1; column <= 13; ++column) EXPECT_EQ(ShownCellAt(25, column).Foreground, 15);
    for (int column = 14; column <= 80; ++column) EXPECT_EQ(ShownCellAt(25, column), Shown(' ', kAttrBlank)) << column;
  });
  Keys({'N'});
  Probe([this] {
    EXPECT_EQ(ShownCellAt(25, 80), Shown('Z', 7));
    EXPECT_EQ(ShownCellAt(25, 1), Shown('Y', 7));
    // The cells between the two letters must be empty page cells again, with no prompt text or
    // blanks in the prompt's colour left over.
    for (int column = 2; column <= 79; ++column) EXPECT_EQ(ShownCellAt(25, column), Shown(0, 0)) << column;
    EXPECT_FALSE(s->Quit);
  });
  Quit();
  Run();
}

TEST_F(EditingLoopTest, BlockMenuClosedWithEscWithTheStatusLineHiddenGivesThePageBack) {
  Keys({kKeyAltF1, kKeyCtrlEnd, 'Z', kKeyUp, kKeyF3, kKeyEsc});
  Probe([] {
    EXPECT_EQ(ShownCellAt(25, 80), Shown('Z', 7));
    EXPECT_EQ(ShownCellAt(25, 1), Shown(0, 0));
  });
  Quit();
  Run();
}

TEST_F(EditingLoopTest, QuitQuestionWithTheStatusLineShownIsCoveredByTheNextStatusLine) {
  // With the status line shown, row 25 is not handed back to the page: the hint must overwrite the
  // whole question, including its first characters.
  Keys({kKeyF10, 'n'});
  Probe([] { EXPECT_EQ(ScreenRowText(25, 2, 75), kPenUpHint.substr(1, 74)); });
  Quit();
  Run();
}

TEST_F(EditingLoopTest, QuitAcceptsCapitalY) {
  Keys({kKeyF10, 'Y'});
  Run();
  EXPECT_TRUE(s->Quit);
}

TEST_F(EditingLoopTest, OtherAnswersKeepEditing) {
  // Each F10 in the editing loop asks the question and the next key answers it, so Esc, q and the
  // fourth F10 are refusals. The x comes after the last answer and is the first key to reach the
  // page.
  Keys({kKeyF10, kKeyEsc, kKeyF10, 'q', kKeyF10, kKeyF10, 'x'});
  Quit();
  Run();
  // None of the answers was typed onto the page.
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('x', 7));
  EXPECT_EQ(PageCell(*s, 1, 2), 0);
}

// --- The menus hang off the function keys ----------------------------

TEST_F(EditingLoopTest, EachFunctionKeyOpensItsOwnMenu) {
  const struct {
    KeyCode Key;
    int Row;
    const char* Text;
  } menus[] = {
      {kKeyF1, 17, "    Move cursor, press ENTER --- ESC aborts"},
      {kKeyF2, 25, "F1 - Foreground, F2 - Background, ESC = Exit"},
      {kKeyF3, 25, " F1 - Paint  F2 - Cut  F3 - Copy  F4 - Paste"},
      {kKeyF4, 25, " F1-"},
      {kKeyF9, 25, "F1-Save  F2-Load"},
      {kKeyF10, 25, "QUIT: (Y/N) ?"},
  };
  for (const auto& menu : menus) {
    InstallHeadless();
    // Set by reference from the probe, so it stays false if the probe is not reached or the text
    // does not match.
    bool shown = false;
    Keys({menu.Key});
    Probe([&] {
      const std::string text = menu.Text;
      // Compares just as many columns as the expected text has, so a menu may go on to the right
      // of it, as after " F1-".
      shown = ScreenRowText(menu.Row, 1, static_cast<int>(text.size())) == text;
    });
    // Esc closes the menu or answers the quit question with no. Without it, the F10 from Quit
    // would go to the open menu.
    Keys({kKeyEsc});
    Quit();
    Run();
    EXPECT_TRUE(shown) << "key " << menu.Key;
    EXPECT_EQ(PageCell(*s, 1, 1), 0) << "key " << menu.Key;  // Esc closed the menu, typed nothing
  }
}

TEST_F(EditingLoopTest, TheFocusFollowsTheCursorAndThePrompt) {
  Keys({kKeyDown, kKeyDown, kKeyEnd});
  Probe([] {
    EXPECT_EQ(Screen().FocusRow, 3);
    EXPECT_EQ(Screen().FocusColumn, 80);
    EXPECT_TRUE(Screen().FocusOnPage) << "the status line is below the page's cursor";
  });
  // The quit question whole, and its end where the answer goes.
  Keys({kKeyF10});
  Probe([] {
    // The focus moves to the prompt: its text spans columns 1 to 13, and 13 is also where the
    // answer is expected.
    EXPECT_EQ(Screen().FocusRow, 25);
    EXPECT_EQ(Screen().FocusColumn, 13);
    EXPECT_EQ(Screen().FocusLeft, 1);
    EXPECT_EQ(Screen().FocusRight, 13);
    EXPECT_FALSE(Screen().FocusOnPage);
  });
  Keys({'n'});
  Probe([] { EXPECT_EQ(Screen().FocusRow, 3); });
  // With the status line hidden the bottom row is the page's.
  Keys({kKeyAltS});
  Probe([] {
    EXPECT_EQ(Screen().FocusRow, 3);
    // FocusOnPage is true just while a separate status line lies below the page's cursor. With row
    // 25 given to the page it is false, although the cursor has not moved.
    EXPECT_FALSE(Screen().FocusOnPage);
  });
  Keys({kKeyAltS});
  Quit();
  Run();
}

TEST_F(EditingLoopTest, AMenusPromptOfLabelsIsFocusedFromItsFirstColumn) {
  // The whole prompt where there is room, else its first column: the draw
  // menu's trailing blanks are no part of it.
  const struct {
    KeyCode Key;
    int Right;
  } menus[] = {{kKeyF2, 44}, {kKeyF3, 44}, {kKeyF4, 50}, {kKeyF9, 40}};
  for (const auto& menu : menus) {
    Keys({menu.Key});
    Probe([&] {
      EXPECT_EQ(Screen().FocusRow, 25) << menu.Key;
      EXPECT_EQ(Screen().FocusColumn, 1) << menu.Key;
      EXPECT_EQ(Screen().FocusLeft, 1) << menu.Key;
      EXPECT_EQ(Screen().FocusRight, menu.Right) << menu.Key;
    });
    Keys({kKeyEsc});
  }
  Quit();
  Run();
}

// --- Pasted text ------------------------------------------------------------

TEST_F(EditingLoopTest, PastedTextIsTypedLineUnderLineFromWhereItBegan) {
  const struct {
    const char* Name;
    bool Hidden;         // status line hidden: row 25 is the page's
    int Row, Column;     // cursor before the paste
    std::string Pasted;
    std::vector<std::string> Rows;  // page text from the start column, row by row from Row
    int WantRow, WantColumn;
  } cases[] = {
      {"two lines", false, 3, 5, "AB\rCD", {"AB", "CD"}, 4, 7},
      {"a line end last moves down only", false, 3, 5, "AB\r", {"AB", ""}, 4, 5},
      {"a line past column 80 is cut there", false, 2, 78, "WXYZ\rQ", {"WXY", "Q"}, 3, 79},
      {"lines below the last row are dropped", false, 23, 1, "a\rb\rc", {"a", "b"}, 24, 2},
      {"with the status line hidden row 25 takes one", true, 24, 1, "a\rb\rc", {"a", "b"}, 25, 2},
      {"CP437 codes stay as they are", false, 1, 1, "\x01\xDB\x82", {"\x01\xDB\x82"}, 1, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    InstallHeadless();
    if (c.Hidden) Keys({kKeyAltS});
    // The cursor is placed after the status line is hidden, so that the start row is reached under
    // the same last row that the paste will use.
    PushGoto(c.Row, c.Column);
    // The pen colour: yellow on blue.
    Keys({kKeyF2, kKeyF1, '1', '4', kKeyEnter, kKeyF2, kKeyF2, '1', kKeyEnter});
    // The whole text arrives as a single event, with a carriage return between lines. The next
    // line starts in the paste's own first column, not in column 1.
    HeadlessPushEvent(InputEvent{InputKind::Paste, 0, {}, c.Pasted});
    Probe([&] {
      for (std::size_t line = 0; line < c.Rows.size(); ++line) {
        const int row = c.Row + static_cast<int>(line);
        for (std::size_t i = 0; i < c.Rows[line].size(); ++i) {
          const int column = c.Column + static_cast<int>(i);
          EXPECT_EQ(CellCharacter(PageCell(*s, row, column)), static_cast<std::uint8_t>(c.Rows[line][i]))
              << row << "," << column;
          // The colour keys above chose foreground 14 and background 1, which make 1 * 16 + 14 =
          // 1Eh.
          EXPECT_EQ(CellAttribute(PageCell(*s, row, column)), 0x1E) << row << "," << column;
        }
        // Nothing beyond the line's text, nor at the start of the row a
        // cut line would have wrapped to.
        const int after = c.Column + static_cast<int>(c.Rows[line].size());
        // There is no cell to check when the line reached the edge: WXY from column 78 gives 78 +
        // 3 = 81.
        if (after <= 80) {
          EXPECT_EQ(PageCell(*s, row, after), 0) << row << "," << after;
        }
        // When the paste starts in column 1, that cell holds the text itself and cannot serve as a
        // check for wrapping.
        if (c.Column > 1) {
          EXPECT_EQ(PageCell(*s, row, 1), 0) << row;
        }
      }
      const int below = c.Row + static_cast<int>(c.Rows.size());
      // Skipped when the paste filled the last usable row. From row 23 two lines fit, which gives
      // 23 + 2 = 25, beyond LastRow 24.
      if (below <= s->LastRow) {
        EXPECT_EQ(PageCell(*s, below, c.Column), 0) << "row " << below;
      }
      EXPECT_EQ(s->CursorRow, c.WantRow);
      EXPECT_EQ(s->CursorColumn, c.WantColumn);
    });
    Quit();
    Run();
  }
}

TEST_F(EditingLoopTest, APasteIsUndoneInOneStep) {
  Keys({'x'});
  HeadlessPushEvent(InputEvent{InputKind::Paste, 0, {}, "AB\rCD"});
  // The paste starts at (1,2), after the x, and fills two cells on each of two rows. One Alt+Z
  // must empty those four cells and stop before the x.
  Keys({kKeyAltZ});
  Probe([&] {
    EXPECT_EQ(CellCharacter(PageCell(*s, 1, 1)), 'x') << "the key before it stays";
    for (const auto& [row, column] : {std::pair{1, 2}, {1, 3}, {2, 2}, {2, 3}})
      EXPECT_EQ(PageCell(*s, row, column), 0) << row << "," << column;
  });
  Quit();
  Run();
}

}  // namespace
