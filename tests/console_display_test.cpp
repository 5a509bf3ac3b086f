/*
 * Checks the console's display and input calls against back-ends that need no terminal. Prints
 * land in a text or a graphics memory, and the tests read them back as shown cells, as row text or
 * straight from Screen(), whose Written marks tell which cells of the form on show were printed.
 * The screen form, the memories and the installed back-end are shared by the whole process. Every
 * test therefore installs a back-end before it sets a form, prints or reads a key, and one that
 * installs its own puts the headless one back at the end.
 */
#include <gtest/gtest.h>

#include "console/ansi.h"
#include "support/headless_run.h"

namespace {

// From column 78 only three of the five letters fit. Column 81 of row 3 would be column 1 of row 4
// if row and column were simply added up into an offset, so the 'X' checks that the column is
// tested first.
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

// 0x8F is foreground 15 on background 0 with bit 7 set. In graphics that bit adds 8 to the
// background instead, giving 8.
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

TEST(PrintAt, GraphicsFormsEndAtTheirLastRow) {
  for (const int lines : {30, 60}) {
    InstallHeadless();
    SetGraphicsLines(lines);
    PrintAt("AB", lines, 79, 0x4E);
    PrintAt("CD", lines + 1, 1, 0x4E);  // below the last pixel row: nothing
    PrintAt("EF", 0, 1, 0x4E);
    EXPECT_EQ(ScreenRows(), lines);
    EXPECT_EQ(ShownCellAt(lines, 80), (ShownCell{'B', 14, 4, false})) << lines;
    EXPECT_EQ(ShownCellAt(1, 1), (ShownCell{0, 0, 0, false})) << lines;
    // Only 'A' and 'B' may count as written: a mark for the row below or for row 0 would raise the
    // number above 2.
    EXPECT_EQ(Screen().Written.count(), 2u) << lines;
  }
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
  // Row 204, column 70 is cell 203 * 80 + 69 = 16309, and 200 characters from there run past the
  // end of the memory. The rest has to be dropped, not carried round to row 1.
  PrintAtDirect(std::string(200, 'Z'), 204, 70, 0x07);
  EXPECT_EQ(ScreenRowText(1, 1, 2), "  ");
}

// The display wipes its memories only as far as writes reached; whatever
// wrote there and however far, a wipe leaves nothing behind.
TEST(Wipes, LeaveNothingOfAnyWriteBehind) {
  // Compares whole cells, so a blank left in another colour also counts as something left behind.
  const auto textIsBlank = [](int from) {
    for (int i = from; i < kTextMemoryCells; ++i)
      if (Screen().TextMemory[i] != MakeCell(' ', kAttrNormal)) return false;
    return true;
  };
  const auto graphicsAreColourZero = [] {
    for (const GraphicsCell& cell : Screen().Graphics)
      if (cell.Character != 0 || cell.Foreground != 0 || cell.Background != 0) return false;
    return true;
  };
  const struct {
    const char* Name;
    void (*Write)();
  } writes[] = {
      {"the text memory's last cell", [] { PrintAtDirect(std::string(200, 'Z'), 204, 70, 0x1F); }},
      {"a row below the screen", [] { PrintAt("far", 100, 1, 0x1F); }},
      {"the interpreter on 50 lines", [] { SetTextLines(50); ConsoleWrite("\x1b[50;80HX\x1b[1;1HY"); }},
      {"the 60-line graphics", [] { SetGraphicsLines(60); PrintAtGraphics(60, 80, "G", 9, 3); }},
  };
  // The clear case resets to the text form first, because a write may have left graphics or 50
  // lines on show. It then prints one text on the screen and one below it, to see that only the
  // first goes.
  const struct {
    const char* Name;
    void (*Wipe)();
    bool WholeText;  // a clear of the text form blanks only its own lines
  } wipes[] = {
      {"a new back-end", [] { InstallHeadless(); }, true},
      {"a mode set", [] { ResetTextMode(); }, true},
      {"a clear", [] { ResetTextMode(); PrintAt("far", 100, 1, 0x1F); PrintAt("near", 2, 1, 0x1F); ClearScreen(); },
       false},
  };
  // Every write is paired with every wipe, twelve runs in all, each from a fresh back-end, so a
  // failure belongs to the pair that its name gives.
  for (const auto& write : writes)
    for (const auto& wipe : wipes) {
      InstallHeadless();
      write.Write();
      wipe.Wipe();
      const std::string name = std::string(write.Name) + ", " + wipe.Name;
      EXPECT_TRUE(graphicsAreColourZero()) << name;
      EXPECT_EQ(Screen().Written.count(), 0u) << name;
      if (wipe.WholeText) {
        EXPECT_TRUE(textIsBlank(0)) << name;
      } else {
        EXPECT_EQ(ScreenRowText(2, 1, 4), "    ") << name;
        // Row 100 starts at index 99 * kColumns and still holds "far". From row 101 on the memory
        // must be blank, since the reset before the clear had to wipe what the first write left
        // there.
        EXPECT_EQ(CellCharacter(Screen().TextMemory[99 * kColumns]), 'f') << name;  // below the screen: kept
        EXPECT_TRUE(textIsBlank(100 * kColumns)) << name;
      }
    }
}

TEST(PrintAtGraphics, UsesTheLowFourBitsAndWrapsAtColumnEighty) {
  InstallHeadless();
  SetGraphicsLines(60);
  // 18 is 16 + 2 and 0x17 is 16 + 7, so the low four bits give 2 and 7. 'B' falls past the last
  // cell of the last row, and the form must keep its 60 rows.
  PrintAtGraphics(60, 80, "AB", 18, 0x17);
  EXPECT_EQ(ShownCellAt(60, 80).Character, 'A');
  EXPECT_EQ(ShownCellAt(60, 80).Foreground, 2);
  EXPECT_EQ(ShownCellAt(60, 80).Background, 7);
  EXPECT_EQ(ScreenRows(), 60);
}

TEST(ScreenForms, FollowTheAdapterRules) {
  // A form the display cannot show leaves the screen as it was; one it can
  // show is set, which clears the screen.
  struct Case { int code; int lines; int expectRows; bool set; } cases[] = {
      {7, 43, 43, true}, {7, 50, 50, true}, {7, 25, 25, true},  {7, 44, 25, false},
      {7, 0, 25, false}, {5, 43, 43, true}, {5, 50, 25, false}, {3, 43, 25, false},
      {3, 25, 25, true}, {4, 43, 25, false}, {10, 43, 25, false}, {9, 50, 25, false},
  };
  for (const auto& c : cases) {
    InstallHeadless(c.code);
    PrintAt("M", 2, 2, 0x1E);
    SetTextLines(c.lines);
    EXPECT_EQ(ScreenRows(), c.expectRows) << "code " << c.code << " lines " << c.lines;
    // The row count alone cannot tell a refused form from a 25-line form that was set, as both
    // give 25. The 'M' can: setting a form clears it, a refusal leaves it.
    EXPECT_EQ(ShownCellAt(2, 2).Character, c.set ? ' ' : 'M') << "code " << c.code << " lines " << c.lines;
  }
  InstallHeadless(3);
  SetGraphicsLines(30);
  EXPECT_FALSE(ScreenIsGraphics());
}

TEST(CommandLine, DropsLeadingBlanksAndTabsOnly) {
  InstallHeadless();
  // The blanks at the end are part of the expected text, so a caller that splits the tail has to
  // cope with them.
  SetCommandTail("  \tpic.bin /43  ");
  EXPECT_EQ(CommandLine(), "pic.bin /43  ");
}

TEST(ReadKey, DiscardsKeysTypedAhead) {
  InstallHeadless();
  HeadlessPushTypeAhead('a');
  HeadlessPushTypeAhead('b');
  // Only this key is pushed as an answer to ReadKey. The two typed ahead must be gone by then, or
  // 'a' would come back first.
  HeadlessPushKey(kKeyF1);
  EXPECT_EQ(ReadKey(), kKeyF1);
  EXPECT_FALSE(HeadlessScriptExhausted());
}

// A back-end that counts how often the display is probed.
int gProbes = 0;
// The answer and the counter are globals because CountingDetect is a plain function with no state
// of its own. They outlive a test, so the test sets both before it installs the back-end.
DisplayCode gProbeAnswer = DisplayCode::VgaColour;
DisplayCode CountingDetect() {
  ++gProbes;
  return gProbeAnswer;
}
InputEvent NoKey() { return InputEvent{InputKind::Key, kKeyEsc, {}, {}}; }
void Nothing() {}
void NoWrite(const char*, std::size_t) {}
void NoEnd(int) {}

TEST(DetectDisplay, ProbesOnceAndKeepsTheFirstAnswer) {
  gProbes = 0;
  gProbeAnswer = DisplayCode::VgaColour;
  InstallBackEnd(ConsoleBackEnd{CountingDetect, NoKey, Nothing, Nothing, Nothing, NoWrite, NoEnd, nullptr, nullptr});
  EXPECT_EQ(DetectDisplay(), DisplayCode::VgaColour);
  // From here a second probe would answer Monochrome, so both the value and the count would show
  // that the first answer was not kept.
  gProbeAnswer = DisplayCode::Monochrome;  // the display changed meanwhile
  EXPECT_EQ(DetectDisplay(), DisplayCode::VgaColour);
  SetTextLines(50);  // the form rules ask too
  EXPECT_EQ(gProbes, 1);
  // Takes the counting back-end out again, so that a later test in the same process does not run
  // on it.
  InstallHeadless();
}

TEST(PrintOperations, MarkOnlyCellsOfTheFormOnShow) {
  // The viewer draws only written cells over what the terminal shows; a
  // write into the memory of the other form shows nothing on the PC either.
  InstallHeadless();
  PrintAtGraphics(1, 1, "G", 15, 1);
  PrintAtDirect("T", 1, 2, 0x1F);
  // Written counts from 0, so column 1 of row 1 is index 0. In the text form the graphics print
  // leaves no mark there, and after the switch the direct text print leaves none. PrintAt goes by
  // the form on show, so its cell is marked in graphics too.
  EXPECT_FALSE(Screen().Written[0]);
  EXPECT_TRUE(Screen().Written[1]);
  SetGraphicsLines(30);
  PrintAtDirect("T", 1, 1, 0x1F);
  PrintAtGraphics(1, 2, "G", 15, 1);
  PrintAt("P", 1, 3, 0x1F);
  EXPECT_FALSE(Screen().Written[0]);
  EXPECT_TRUE(Screen().Written[1]);
  EXPECT_TRUE(Screen().Written[2]);
}

}  // namespace
