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

TEST(MakeAttribute, MasksAndPlacesTheBits) {
  for (const AttributeCase& c : kAttributeCases)
    EXPECT_EQ(MakeAttribute(c.Foreground, c.Background), c.Expected)
        << "foreground " << c.Foreground << " background " << c.Background;
}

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

TEST(CellIndex, CountsRowByRowFromOne) {
  EXPECT_EQ(CellIndex(1, 1), 1);
  EXPECT_EQ(CellIndex(1, 80), 80);
  EXPECT_EQ(CellIndex(2, 1), 81);
  EXPECT_EQ(CellIndex(60, 80), kPageCells);
}

TEST(ScreenMode, LinesAndKindOfEachForm) {
  struct FormCase {
    ScreenMode Mode;
    int Lines;
    bool Graphics;
  };
  constexpr FormCase kForms[] = {
      {ScreenMode::Text25, 25, false},     {ScreenMode::Text43, 43, false},
      {ScreenMode::Text50, 50, false},     {ScreenMode::Graphics30, 30, true},
      {ScreenMode::Graphics60, 60, true},
  };
  for (const FormCase& form : kForms) {
    EXPECT_EQ(LineCount(form.Mode), form.Lines);
    EXPECT_EQ(IsGraphics(form.Mode), form.Graphics) << form.Lines;
  }
}

}  // namespace
