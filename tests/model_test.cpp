/*
 * Pins the arithmetic and lookups that the rest of the editor builds on: packing colours into an
 * attribute and a cell, numbering the page's cells, finding a screen form and classing display
 * codes. Each test calls the functions directly with fixed values and needs neither a screen nor
 * an editor state. The tests share no changing data, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "model/model.h"

namespace {

struct AttributeCase {
  int Foreground;
  int Background;
  Attribute Expected;
};

constexpr AttributeCase kAttributeCases[] = {
    {7, 0, 0x07},    // the starting colour
    {31, 7, 0xFF},   // blinking white on light grey
    {16, 0, 0x80},   // blinking black: only the blink bit
    {15, 8, 0x0F},   // background masked to 0
    {14, 1, 0x1E},   // yellow on blue
    {9, 9, 0x19},    // background 9 is background 1
    {-1, 0, 0x8F},   // masked, never refused
    {47, 15, 0x7F},  // 47 & 31 is 15, 15 & 7 is 7
};

// The foreground keeps five bits and the background three. Foreground 31 on 7 gives 0x0F, plus
// 0x80 for its fifth bit, plus 0x70, which is 0xFF.
TEST(MakeAttribute, MasksAndPlacesTheBits) {
  for (const AttributeCase& c : kAttributeCases)
    EXPECT_EQ(MakeAttribute(c.Foreground, c.Background), c.Expected)
        << "foreground " << c.Foreground << " background " << c.Background;
}

// Bit 7 comes back as 16 in the foreground: 0x9E gives 14 + 16 = 30, and its bits 4 to 6 give
// background 1.
TEST(SplitAttribute, GivesBlinkingForegroundAndBackground) {
  int foreground = -1, background = -1;
  SplitAttribute(0x9E, foreground, background);
  EXPECT_EQ(foreground, 30);
  EXPECT_EQ(background, 1);
  SplitAttribute(0x70, foreground, background);
  EXPECT_EQ(foreground, 0);
  EXPECT_EQ(background, 7);
}

TEST(SplitAttribute, MakeAttributeUndoesItForEveryAttribute) {
  for (int value = 0; value < 256; ++value) {
    int foreground = -1, background = -1;
    SplitAttribute(static_cast<Attribute>(value), foreground, background);
    EXPECT_GE(foreground, 0);
    EXPECT_LE(foreground, 31);
    EXPECT_GE(background, 0);
    EXPECT_LE(background, 7);
    EXPECT_EQ(MakeAttribute(foreground, background), value);
  }
}

TEST(Cell, HoldsCharacterLowAndAttributeHigh) {
  const Cell cell = MakeCell(0x41, 0x1E);
  EXPECT_EQ(cell, 0x1E41);
  EXPECT_EQ(CellCharacter(cell), 0x41);
  EXPECT_EQ(CellAttribute(cell), 0x1E);
  EXPECT_EQ(MakeCell(0, 0), 0);
  EXPECT_EQ(MakeCell(0xFF, 0xFF), 0xFFFF);
}

// The index is (row - 1) * 80 + column, so the last cell is 59 * 80 + 80 = 4800. It counts from 1,
// and array access has to subtract 1.
TEST(CellIndex, CountsRowByRowFromOne) {
  EXPECT_EQ(CellIndex(1, 1), 1);
  EXPECT_EQ(CellIndex(1, 80), 80);
  EXPECT_EQ(CellIndex(2, 1), 81);
  EXPECT_EQ(CellIndex(60, 80), kPageCells);
}

TEST(ScreenForm, LinesKindHeightAndOptionOfEachForm) {
  constexpr ScreenForm kWanted[] = {
      {ScreenMode::Text25, 25, false, 16, ""},      {ScreenMode::Text43, 43, false, 8, "/43"},
      {ScreenMode::Text50, 50, false, 8, "/50"},    {ScreenMode::Graphics30, 30, true, 16, "/30"},
      {ScreenMode::Graphics60, 60, true, 8, "/60"},
  };
  for (const ScreenForm& want : kWanted) {
    const ScreenForm& form = FormOf(want.Mode);
    EXPECT_EQ(form.Lines, want.Lines);
    EXPECT_EQ(form.Graphics, want.Graphics) << want.Lines;
    EXPECT_EQ(form.CharacterHeight, want.CharacterHeight) << want.Lines;
    EXPECT_STREQ(form.Option, want.Option) << want.Lines;
    // Compares addresses, so FindForm must return the very entry FormOf refers to, not an equal
    // copy.
    EXPECT_EQ(FindForm(want.Lines, want.Graphics), &form);
    EXPECT_EQ(FindForm(want.Lines, !want.Graphics), nullptr);
  }
}

// The order of the options in the text does not matter: "/60 /30" gives /30. An option is found
// anywhere, even without blanks, but only whole, so "/3" finds nothing.
TEST(ScreenForm, TheFirstOptionInTableOrderWins) {
  const struct {
    const char* Options;
    const char* Want;  // the chosen form's option; nullptr for none
  } cases[] = {
      {"/43", "/43"}, {"/60 /30", "/30"}, {"/50/43", "/43"}, {"/A/60", "/60"},
      {"/25", nullptr}, {"", nullptr}, {"/3", nullptr},
  };
  for (const auto& c : cases) {
    const ScreenForm* form = FormInOptions(c.Options);
    if (c.Want == nullptr) {
      EXPECT_EQ(form, nullptr) << c.Options;
    } else {
      ASSERT_NE(form, nullptr) << c.Options;
      EXPECT_STREQ(form->Option, c.Want) << c.Options;
    }
  }
}

TEST(DisplayCode, VgaAndColourClasses) {
  for (int code = 0; code <= 11; ++code) {
    const auto display = static_cast<DisplayCode>(code);
    EXPECT_EQ(IsVga(display), code == 6 || code == 7 || code == 11) << code;
    EXPECT_EQ(LacksColour(display), code < 3) << code;
  }
}

}  // namespace
