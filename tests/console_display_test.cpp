#include <gtest/gtest.h>

#include "support/headless_run.h"

TEST(PrintAt, CutsAtTheRightEdgeAndNeverWraps) {
  InstallHeadless();
  PrintAt("ABCDE", 3, 78, 0x1E);
  EXPECT_EQ(ScreenRowText(3, 78, 80), "ABC");
  EXPECT_EQ(ScreenRowText(4, 1, 2), "  ");
  PrintAt("X", 3, 81, 0x07);
  EXPECT_EQ(ScreenRowText(4, 1, 1), " ");
  EXPECT_EQ(ShownCellAt(3, 78).Foreground, 14);
  EXPECT_EQ(ShownCellAt(3, 78).Background, 1);
}

TEST(PrintAt, BlinkBitBlinksInTextAndBrightensTheBackgroundInGraphics) {
  InstallHeadless();
  PrintAt("A", 1, 1, 0x8F);
  EXPECT_TRUE(ShownCellAt(1, 1).Blink);
  EXPECT_EQ(ShownCellAt(1, 1).Background, 0);
  SetGraphicsLines(30);
  PrintAt("A", 1, 1, 0x8F);
  const ShownCell shown = ShownCellAt(1, 1);
  EXPECT_FALSE(shown.Blink);
  EXPECT_EQ(shown.Foreground, 15);
  EXPECT_EQ(shown.Background, 8);
}

TEST(PrintAtDirect, WrapsToTheNextRow) {
  InstallHeadless();
  PrintAtDirect(std::string(85, 'Q'), 1, 1, 0x07);
  EXPECT_EQ(ScreenRowText(1), std::string(80, 'Q'));
  EXPECT_EQ(ScreenRowText(2, 1, 6), "QQQQQ ");
}

TEST(PrintAtDirect, NeverWritesOutsideTheTextMemory) {
  InstallHeadless();
  PrintAtDirect("AB", -3, 1, 0x07);
  PrintAtDirect(std::string(200, 'Z'), 204, 70, 0x07);
  EXPECT_EQ(ScreenRowText(1, 1, 2), "  ");
}

TEST(PrintAtGraphics, UsesTheLowFourBitsAndWrapsAtColumnEighty) {
  InstallHeadless();
  SetGraphicsLines(60);
  PrintAtGraphics(60, 80, "AB", 18, 0x17);
  EXPECT_EQ(ShownCellAt(60, 80).Character, 'A');
  EXPECT_EQ(ShownCellAt(60, 80).Foreground, 2);
  EXPECT_EQ(ShownCellAt(60, 80).Background, 7);
  EXPECT_EQ(ScreenRows(), 60);
}

TEST(ScreenForms, FollowTheAdapterRules) {
  struct Case { int code; int lines; int expectRows; } cases[] = {
      {7, 43, 43}, {7, 50, 50}, {7, 44, 25}, {5, 43, 43}, {5, 50, 25}, {3, 43, 25},
  };
  for (const auto& c : cases) {
    InstallHeadless(c.code);
    SetTextLines(c.lines);
    EXPECT_EQ(ScreenRows(), c.expectRows) << "code " << c.code << " lines " << c.lines;
  }
  InstallHeadless(3);
  SetGraphicsLines(30);
  EXPECT_FALSE(ScreenIsGraphics());
}

TEST(CommandLine, DropsLeadingBlanksAndTabsOnly) {
  InstallHeadless();
  SetCommandTail("  \tpic.bin /43  ");
  EXPECT_EQ(CommandLine(), "pic.bin /43  ");
}

TEST(ReadKey, DiscardsKeysTypedAhead) {
  InstallHeadless();
  HeadlessPushTypeAhead('a');
  HeadlessPushTypeAhead('b');
  HeadlessPushKey(kKeyF1);
  EXPECT_EQ(ReadKey(), kKeyF1);
  EXPECT_FALSE(HeadlessScriptExhausted());
}
