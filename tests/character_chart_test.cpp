// The character chart: what it draws, how its markers move and wrap, and that
// the page comes back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Builds the cell the screen should show for a page attribute: bits 0-3 are the foreground, bits
// 4-6 the background and bit 7 the blink. 0x70 thus gives foreground 0 on background 7. The mask
// of 7 fits the text forms alone, since a graphics form takes bit 7 into the background.
ShownCell Shown(std::uint8_t character, Attribute attribute) {
  return ShownCell{character, static_cast<std::uint8_t>(attribute & 15),
                   static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & 0x80) != 0};
}

// Runs the chart on its own with the keys; the state starts as the editor's.
EditorState RunChart(const std::vector<KeyCode>& keys, int currentCharacter = 0) {
  InstallHeadless();
  // The keys are queued first because CharacterChart reads them itself and returns only when one
  // closes it. A list must therefore end in Enter or Esc, or the exhaustion check below fails.
  for (KeyCode key : keys) HeadlessPushKey(key);
  EditorState s;
  s.CurrentCharacter = currentCharacter;
  CharacterChart(s);
  EXPECT_FALSE(HeadlessScriptExhausted());
  return s;
}

// A code stands at 16 * (column - 1) + (row - 1), so Up and Down step by 1 and Left and Right by
// 16, both modulo 256. End and ten Ups reach 245; Right makes 261, which wraps to 5 in the same
// row. Down twice and Left gives 2 - 16, which wraps to 242.
TEST(CharacterChart, MovesWrapThroughTheCodesAndEnterTakesOne) {
  const KeyCode up = kKeyUp, down = kKeyDown, left = kKeyLeft, right = kKeyRight, home = kKeyHome,
                end = kKeyEnd, enter = kKeyEnter;
  struct Case {
    const char* Name;
    std::vector<KeyCode> Keys;
    int Chosen;
  } cases[] = {
      {"Enter at once", {enter}, 0},
      {"End", {end, enter}, 255},
      {"Up from 0 goes to 255", {up, enter}, 255},
      {"Down from 255 goes to 0", {end, down, enter}, 0},
      {"Down from the foot of column 1", {down, down, down, down, down, down, down, down, down, down, down, down,
                                          down, down, down, down, enter},
       16},
      {"Up from the head of column 2 back to 15", {right, up, enter}, 15},
      {"Right jumps 16 codes", {down, right, right, enter}, 33},
      {"Right from column 16 wraps to column 1 of the row",
       {end, up, up, up, up, up, up, up, up, up, up, right, enter},
       5},
      {"Left from column 1 wraps to column 16 of the row", {down, down, left, enter}, 242},
      {"Sixteen Rights come back", std::vector<KeyCode>(16, right), 0},
      {"Home after moving", {end, left, up, home, enter}, 0},
      {"Other keys change nothing", {down, 'x', kKeyPgDn, kKeyF1, enter}, 1},
  };
  for (const Case& c : cases) {
    std::vector<KeyCode> keys = c.Keys;
    // The sixteen Rights come from the fill constructor and have no Enter of their own.
    if (keys.back() != enter) keys.push_back(enter);
    // Starting from 77 shows that the markers begin at code 0 whatever the current character is,
    // and that a result of 0 was really chosen.
    EXPECT_EQ(RunChart(keys, 77).CurrentCharacter, c.Chosen) << c.Name;
  }
}

TEST(CharacterChart, EscKeepsTheCharacter) {
  EXPECT_EQ(RunChart({kKeyDown, kKeyDown, kKeyEsc}, 'A').CurrentCharacter, 'A');
  EXPECT_EQ(RunChart({kKeyEsc}, 0).CurrentCharacter, 0);
}

// The probes run between the keys, in the order queued, so they see the chart while it is still
// open.
TEST(CharacterChart, DrawsEveryCodeColumnByColumnWithMarkersAndPrompt) {
  InstallHeadless();
  bool checked = false;
  HeadlessPushProbe([&] {
    checked = true;
    // Here i is the chart column and j the row. Each code takes three cells: left marker,
    // character, right marker. Code 35 has i = 3 and j = 4, so its cells are columns 7 to 9 of row
    // 4.
    for (int i = 1; i <= 16; ++i) {
      for (int j = 1; j <= 16; ++j) {
        const int column = 3 * (i - 1) + 1;
        const bool marked = i == 1 && j == 1;
        EXPECT_EQ(ShownCellAt(j, column), marked ? Shown('>', 0x04) : Shown(' ', 0x70)) << i << "," << j;
        EXPECT_EQ(ShownCellAt(j, column + 1), Shown(16 * (i - 1) + (j - 1), 0x70)) << i << "," << j;
        EXPECT_EQ(ShownCellAt(j, column + 2), marked ? Shown('<', 0x04) : Shown(' ', 0x70)) << i << "," << j;
      }
    }
    EXPECT_EQ(ScreenRowText(17, 1, 48), "    Move cursor, press ENTER --- ESC aborts     ");
    for (int column = 1; column <= 48; ++column) EXPECT_EQ(ShownCellAt(17, column).Background, 7);
    EXPECT_EQ(ShownCellAt(17, 5).Foreground, 4);
    // The chart is 16 * 3 = 48 columns wide; the cell just past it must be untouched.
    EXPECT_EQ(ShownCellAt(1, 49), Shown(' ', 0x07));
  });
  HeadlessPushKey(kKeyDown);
  HeadlessPushKey(kKeyRight);
  HeadlessPushProbe([&] {
    // The markers stand around code 17; the old places are chart blanks again.
    EXPECT_EQ(ShownCellAt(2, 4), Shown('>', 0x04));
    EXPECT_EQ(ShownCellAt(2, 6), Shown('<', 0x04));
    EXPECT_EQ(ShownCellAt(1, 1), Shown(' ', 0x70));
    // Down passed through code 1 on the way, so its marker must be gone too.
    EXPECT_EQ(ShownCellAt(2, 1), Shown(' ', 0x70));
  });
  HeadlessPushKey(kKeyEsc);
  EditorState s;
  CharacterChart(s);
  EXPECT_TRUE(checked);
  EXPECT_FALSE(HeadlessScriptExhausted());
}

TEST(CharacterChart, GivesThePageBackWhenItCloses) {
  for (KeyCode closing : {kKeyEnter, kKeyEsc}) {
    InstallHeadless();
    EditorState s;
    // Neighbouring cells differ in character and attribute, so a row or column put back out of
    // place would show. The modulo 128 keeps the blink bit clear.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        SetPageCell(s, row, column,
                    MakeCell(static_cast<std::uint8_t>('A' + (row + column) % 26), (row * 7 + column) % 128));
    RedrawRect(s, 1, 1, 25, 80);
    HeadlessPushKey(kKeyEnd);
    HeadlessPushKey(closing);
    CharacterChart(s);
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell cell = PageCell(s, row, column);
        ASSERT_EQ(ShownCellAt(row, column), Shown(CellCharacter(cell), CellAttribute(cell))) << row << "," << column;
      }
    }
  }
}

TEST(CharacterChart, TheChosenCharacterIsWhatInsertPlaces) {
  // F1 opens the chart, End and Up reach 254, and Insert places it and moves the cursor on. F10
  // and 'y' end the editor.
  auto s = RunEditorKeys("", {kKeyF1, kKeyEnd, kKeyUp, kKeyEnter, kKeyInsert, kKeyF10, 'y'});
  EXPECT_FALSE(HeadlessScriptExhausted());
  EXPECT_EQ(s->CurrentCharacter, 254);
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell(254, 0x07));
  EXPECT_EQ(s->CursorColumn, 2);
}

}  // namespace
