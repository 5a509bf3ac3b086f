// The colour menu and its chooser: what typed keys make of the colours, what
// the bottom line shows, and the pen and bottom-row steps around it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Splits an attribute as the text form shows it: bits 0-3 are the foreground, bits 4-6 the
// background and bit 7 blink. For example, 0xB4 is foreground 4 on background 3, blinking.
ShownCell Shown(std::uint8_t character, Attribute attribute) {
  return ShownCell{character, static_cast<std::uint8_t>(attribute & 15),
                   static_cast<std::uint8_t>((attribute >> 4) & 7), (attribute & 0x80) != 0};
}

const std::string kPrompt = "F1 - Foreground, F2 - Background, ESC = Exit";

struct Start {
  int Foreground, Background;
  bool Graphics = false;
};

// Call this after InstallHeadless: a graphics start also switches the global display, which a
// later install would reset. CurrentAttribute is built from the same two colours, so a refused
// answer can be checked as leaving all three values alone. LastRow is 29 of 30 lines because the
// bottom line takes row 30.
EditorState MenuState(const Start& start) {
  EditorState s;
  s.Foreground = start.Foreground;
  s.Background = start.Background;
  s.CurrentAttribute = MakeAttribute(start.Foreground, start.Background);
  s.GraphicsMode = start.Graphics;
  if (start.Graphics) {
    SetGraphicsLines(30);
    s.Geometry.LineCount = 30;
    s.LastRow = 29;
  }
  return s;
}

TEST(ColorMenu, TypedNumbersBecomeTheColour) {
  const KeyCode f1 = kKeyF1, f2 = kKeyF2, enter = kKeyEnter, bs = kKeyBackspace, esc = kKeyEsc;
  // The field holds two digits, so 1, 2, 3 reads as 13, and an empty field counts as 0. A
  // foreground from 16 up sets the blink bit over its low four bits: 20 on background 3 gives 0x80
  // + 0x30 + 4 = 0xB4. Out of range means above 31 in a text form, above 15 in a graphics form and
  // above 7 for a background; such an answer changes nothing.
  struct Case {
    const char* Name;
    Start From;
    std::vector<KeyCode> Keys;
    int Foreground, Background;
    Attribute Current;
  } cases[] = {
      {"1 4 Enter on blue", {7, 1}, {f1, '1', '4', enter}, 14, 1, 0x1E},
      {"a third digit replaces the second", {7, 0}, {f1, '1', '2', '3', enter}, 13, 0, 0x0D},
      {"Backspace on an empty field", {7, 0}, {f1, bs, enter}, 0, 0, 0x00},
      {"7 Backspace Enter", {7, 0}, {f1, '7', bs, enter}, 0, 0, 0x00},
      {"Backspace then a new digit", {7, 0}, {f1, '1', '2', bs, '5', enter}, 15, 0, 0x0F},
      {"Backspace twice clears both", {7, 0}, {f1, '1', '2', bs, bs, '9', enter}, 9, 0, 0x09},
      {"an empty field is black", {7, 2}, {f1, enter}, 0, 2, 0x20},
      {"other keys are ignored", {7, 0}, {f1, 'x', kKeyRight, '3', enter}, 3, 0, 0x03},
      {"the view's keys are no answer", {7, 0}, {f1, '1', kKeyLeft, kKeyHome, '2', kKeyEnd, enter}, 12, 0, 0x0C},
      {"20 blinks in a text form", {7, 3}, {f1, '2', '0', enter}, 20, 3, 0xB4},
      {"31 is the top", {7, 0}, {f1, '3', '1', enter}, 31, 0, 0x8F},
      {"32 is ignored", {7, 0}, {f1, '3', '2', enter}, 7, 0, 0x07},
      {"45 is ignored", {7, 0}, {f1, '4', '5', enter}, 7, 0, 0x07},
      {"20 is ignored in a graphics form", {7, 0, true}, {f1, '2', '0', enter}, 7, 0, 0x07},
      {"15 in a graphics form", {7, 0, true}, {f1, '1', '5', enter}, 15, 0, 0x0F},
      {"background 7 under black", {0, 0}, {f2, '7', enter}, 0, 7, 0x70},
      {"background 8 is ignored", {0, 0}, {f2, '8', enter}, 0, 0, 0x00},
      {"background keeps a blinking foreground", {20, 0}, {f2, '2', enter}, 20, 2, 0xA4},
      {"Esc in the chooser", {7, 1}, {f1, '3', esc}, 7, 1, 0x17},
      {"Esc at the prompt", {7, 1}, {esc}, 7, 1, 0x17},
      {"an unknown key at the prompt", {7, 1}, {kKeyF3}, 7, 1, 0x17},
  };
  for (const Case& c : cases) {
    // A fresh back-end for each case drops keys the last case may have left and returns from
    // graphics to the text form.
    InstallHeadless();
    EditorState s = MenuState(c.From);
    for (KeyCode key : c.Keys) HeadlessPushKey(key);
    ColorMenu(s);
    // A menu that still waited after its last key would run the script out, so this also checks
    // that each key list closes the menu.
    EXPECT_FALSE(HeadlessScriptExhausted()) << c.Name;
    EXPECT_EQ(s.Foreground, c.Foreground) << c.Name;
    EXPECT_EQ(s.Background, c.Background) << c.Name;
    EXPECT_EQ(s.CurrentAttribute, c.Current) << c.Name;
  }
}

TEST(ColorMenu, PromptsOnABlankedBottomLine) {
  InstallHeadless();
  EditorState s;
  // The row is filled with '#' first, so that any column the menu fails to blank shows up in the
  // comparison over all 80 columns.
  PrintAt(std::string(80, '#'), 25, 1, 0x4F);
  std::string shown;
  // Probes and keys share one queue, so this one runs while the menu waits at its prompt. It has
  // to be pushed before Esc, which closes the menu and ends what can be seen.
  HeadlessPushProbe([&] {
    shown = ScreenRowText(25);
    EXPECT_EQ(ShownCellAt(25, 1), Shown('F', 0x0F));
    EXPECT_EQ(ShownCellAt(25, 80), Shown(' ', 0x00));
  });
  HeadlessPushKey(kKeyEsc);
  ColorMenu(s);
  EXPECT_EQ(shown, kPrompt + std::string(80 - kPrompt.size(), ' '));
}

TEST(ColorChooser, ForegroundNumbersStandInTheirOwnColours) {
  InstallHeadless();
  EditorState s = MenuState({4, 1});
  HeadlessPushKey(kKeyF1);
  HeadlessPushProbe([&] {
    EXPECT_EQ(ScreenRowText(25, 1, 20), "0 1 2 3 4 5 6 7 8 9 ");
    EXPECT_EQ(ScreenRowText(25, 21, 64), "10111213141516171819202122232425262728293031");
    // Each number takes two columns, starting at 1 + 2v: 0 to 9 fill columns 1-20 and 10 to 31
    // fill 21-64. The texts are checked above, so the loop takes each character from the screen
    // and compares only its colours.
    for (int v = 0; v <= 31; ++v) {
      const Attribute colour = MakeAttribute(v, 1);
      EXPECT_EQ(ShownCellAt(25, 1 + 2 * v), Shown(ScreenRowText(25, 1 + 2 * v, 1 + 2 * v)[0], colour)) << v;
      EXPECT_EQ(ShownCellAt(25, 2 + 2 * v), Shown(ScreenRowText(25, 2 + 2 * v, 2 + 2 * v)[0], colour)) << v;
    }
    EXPECT_EQ(ScreenRowText(25, 65, 80), "   Color ?:     ");
    EXPECT_EQ(ShownCellAt(25, 65), Shown(' ', 0x00));
    // The question stands in the colours in force, 4 on 1 from MenuState, while the gap before it
    // has attribute 0.
    for (int column = 68; column <= 78; ++column) EXPECT_EQ(ShownCellAt(25, column).Background, 1) << column;
    EXPECT_EQ(ShownCellAt(25, 68).Foreground, 4);
  });
  HeadlessPushKey('1');
  HeadlessPushKey('2');
  HeadlessPushKey('3');
  // The third digit has taken the place of the second, so 1, 2, 3 shows as 13 in columns 77 and
  // 78. Backspace then blanks only column 78, still in the field's own 0x0F.
  HeadlessPushProbe([&] {
    EXPECT_EQ(ScreenRowText(25, 77, 78), "13");
    EXPECT_EQ(ShownCellAt(25, 77), Shown('1', 0x0F));
    EXPECT_EQ(ShownCellAt(25, 78), Shown('3', 0x0F));
  });
  HeadlessPushKey(kKeyBackspace);
  HeadlessPushProbe([&] { EXPECT_EQ(ShownCellAt(25, 78), Shown(' ', 0x0F)); });
  HeadlessPushKey(kKeyEsc);
  ColorMenu(s);
  EXPECT_FALSE(HeadlessScriptExhausted());
}

TEST(ColorChooser, BackgroundNumbersShowTheForegroundOnEachBackground) {
  InstallHeadless();
  EditorState s = MenuState({14, 0});
  HeadlessPushKey(kKeyF2);
  HeadlessPushProbe([&] {
    EXPECT_EQ(ScreenRowText(25, 1, 16), "0 1 2 3 4 5 6 7 ");
    // Here the foreground stays at 14 and the background runs with the number. The eight numbers
    // take 16 columns, so column 17 is the first one past the list.
    for (int v = 0; v <= 7; ++v) EXPECT_EQ(ShownCellAt(25, 1 + 2 * v), Shown('0' + v, MakeAttribute(14, v))) << v;
    EXPECT_EQ(ShownCellAt(25, 17), Shown(' ', 0x00));
    EXPECT_EQ(ScreenRowText(25, 68, 78), "Color ?:   ");
  });
  HeadlessPushKey(kKeyEsc);
  ColorMenu(s);
  EXPECT_FALSE(HeadlessScriptExhausted());
}

TEST(ColorChooser, GraphicsFormsOfferFifteenColours) {
  InstallHeadless();
  EditorState s = MenuState({7, 0, true});
  HeadlessPushKey(kKeyF1);
  HeadlessPushProbe([&] {
    // The list stops at 15, which ends in column 32, so columns 33 and 34 are blank where a text
    // form would show 16.
    EXPECT_EQ(ScreenRowText(30, 21, 34), "101112131415  ");
    EXPECT_EQ(ScreenRowText(30, 68, 78), "Color ?:   ");
  });
  HeadlessPushKey(kKeyEsc);
  ColorMenu(s);
  EXPECT_FALSE(HeadlessScriptExhausted());
}

// The paint changes the colour and keeps the character, both in the page and on the screen. It
// happens even when no colour was chosen: Esc and the refused 99 paint the unchanged 0x07, while
// background 4 under foreground 7 gives 0x47.
TEST(ColorMenu, PenPaintsTheCursorCellWhateverClosedTheMenu) {
  struct Case {
    std::vector<KeyCode> Keys;
    Attribute Painted;
  } cases[] = {
      {{kKeyEsc}, 0x07},
      {{kKeyF1, kKeyEsc}, 0x07},
      {{kKeyF1, '9', '9', kKeyEnter}, 0x07},
      {{kKeyF2, '4', kKeyEnter}, 0x47},
  };
  for (const Case& c : cases) {
    InstallHeadless();
    EditorState s;
    s.PenDown = true;
    s.CursorRow = 3;
    s.CursorColumn = 9;
    SetPageCell(s, 3, 9, MakeCell('K', 0x1E));
    for (KeyCode key : c.Keys) HeadlessPushKey(key);
    ColorMenu(s);
    EXPECT_EQ(PageCell(s, 3, 9), MakeCell('K', c.Painted));
    EXPECT_EQ(ShownCellAt(3, 9), Shown('K', c.Painted));
  }
  // With the pen up the cell keeps its colour.
  InstallHeadless();
  EditorState s;
  SetPageCell(s, 1, 1, MakeCell('K', 0x1E));
  HeadlessPushKey(kKeyF2);
  HeadlessPushKey('4');
  HeadlessPushKey(kKeyEnter);
  ColorMenu(s);
  EXPECT_EQ(PageCell(s, 1, 1), MakeCell('K', 0x1E));
}

TEST(ColorMenu, WithTheStatusLineHiddenTheBottomRowComesBack) {
  // Esc closes the menu at once and leaves '3' and Enter unread; F1 takes them as a colour. The
  // bottom row has to come back on both ways out.
  for (KeyCode first : {kKeyEsc, kKeyF1}) {
    InstallHeadless();
    EditorState s;
    const std::string bottom = HideStatusOverLetteredBottomRow(s, 0x2E);
    HeadlessPushKey(first);
    HeadlessPushKey('3');
    HeadlessPushKey(kKeyEnter);
    ColorMenu(s);
    EXPECT_EQ(ScreenRowText(25), bottom);
    // The text comparison above cannot see colours, so one cell in the middle of the row is also
    // checked for its 0x2E.
    EXPECT_EQ(ShownCellAt(25, 40), Shown(CellCharacter(PageCell(s, 25, 40)), 0x2E));
  }
}

TEST(ColorMenu, ThePenPaintOnTheUncoveredBottomRowGoesWithTheRowPutBack) {
  // With the status line hidden the cursor may stand on the bottom row, which
  // the menu's prompt covers. The pen paints before the saved row is put
  // back, so the row comes back as it was saved, that cell included.
  struct Case {
    std::vector<KeyCode> Keys;
    Attribute Chosen;
  } cases[] = {
      {{kKeyEsc}, 0x17},
      {{kKeyF1, '1', '4', kKeyEnter}, 0x1E},
  };
  for (const Case& c : cases) {
    InstallHeadless();
    EditorState s = MenuState({7, 1});
    HideStatusOverLetteredBottomRow(s, 0x2E);
    s.PenDown = true;
    s.CursorRow = 25;
    s.CursorColumn = 80;
    for (KeyCode key : c.Keys) HeadlessPushKey(key);
    ColorMenu(s);
    EXPECT_FALSE(HeadlessScriptExhausted());
    EXPECT_EQ(s.CurrentAttribute, c.Chosen);
    // The letters follow the column: 80 % 26 is 2, so column 80 holds 'c', and column 79 holds
    // 'b'. The cell keeps the row's 0x2E although the pen was down on it, while the chosen colour
    // stays in CurrentAttribute.
    EXPECT_EQ(PageCell(s, 25, 80), MakeCell('a' + 80 % 26, 0x2E));
    // Page and screen must agree over the whole row, or the cell painted under the prompt could be
    // right in one and wrong in the other.
    for (int column = 1; column <= 80; ++column) {
      const Cell cell = PageCell(s, 25, column);
      EXPECT_EQ(ShownCellAt(25, column), Shown(CellCharacter(cell), CellAttribute(cell))) << column;
    }
    EXPECT_EQ(PageCell(s, 25, 79), MakeCell('a' + 79 % 26, 0x2E));
  }
}

TEST(ColorMenu, AHiddenStatusLinesBottomRowKeepsItsColourThroughTheMenusPenPaint) {
  // Alt+S, Ctrl+End, Left, A, Left, PgDn, F2, F2, 1, Enter, PgUp, Left: the
  // pen's paint in the menu on row 25 goes with the row put back.
  auto s = RunEditorKeys("", {kKeyAltS, kKeyCtrlEnd, kKeyLeft, 'A', kKeyLeft, kKeyPgDn, kKeyF2, kKeyF2, '1',
                              kKeyEnter, kKeyPgUp, kKeyLeft, kKeyF10, 'y'});
  EXPECT_EQ(s->Background, 1);
  EXPECT_EQ(PageCell(*s, 25, 79), MakeCell('A', 0x07));
}

TEST(ColorMenu, TheEditorPlacesInTheChosenColour) {
  // An accepted colour closes the menu, so the second choice needs F2 again. Background 4 and
  // foreground 15 combine to 0x4F.
  auto s = RunEditorKeys("", {kKeyF2, kKeyF2, '4', kKeyEnter, kKeyF2, kKeyF1, '1', '5', kKeyEnter, 'Z', kKeyF10, 'y'});
  EXPECT_FALSE(HeadlessScriptExhausted());
  EXPECT_EQ(s->CurrentAttribute, 0x4F);
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('Z', 0x4F));
}

}  // namespace
