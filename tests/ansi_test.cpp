#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "support/headless_run.h"

using namespace std::string_literals;

namespace {

Cell TextCell(int row, int column) { return Screen().TextMemory[(row - 1) * kColumns + column - 1]; }

struct Expect {
  int Row, Column;
  std::uint8_t Character;
  Attribute Attr;
};

struct Case {
  const char* Name;
  std::string Input;
  std::vector<Expect> Cells;
  int CursorRow = 0;  // 0: not checked
  int CursorColumn = 0;
};

void CheckCase(const Case& c) {
  InstallHeadless();
  ConsoleWrite(c.Input);
  for (const Expect& e : c.Cells) {
    const Cell cell = TextCell(e.Row, e.Column);
    EXPECT_EQ(CellCharacter(cell), e.Character) << c.Name << " at " << e.Row << "," << e.Column;
    EXPECT_EQ(CellAttribute(cell), e.Attr) << c.Name << " at " << e.Row << "," << e.Column;
  }
  if (c.CursorRow != 0) {
    EXPECT_EQ(Screen().CursorRow, c.CursorRow) << c.Name;
    EXPECT_EQ(Screen().CursorColumn, c.CursorColumn) << c.Name;
  }
}

void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) CheckCase(c);
}

}  // namespace

TEST(AnsiInterpreter, SelectsGraphicRendition) {
  CheckCases({
      {"plain", "A", {{1, 1, 'A', 0x07}}, 1, 2},
      {"red is PC 4", "\x1b[31mA", {{1, 1, 'A', 0x04}}},
      {"green is PC 2", "\x1b[32mA", {{1, 1, 'A', 0x02}}},
      {"yellow is PC 6", "\x1b[33mA", {{1, 1, 'A', 0x06}}},
      {"blue is PC 1", "\x1b[34mA", {{1, 1, 'A', 0x01}}},
      {"magenta is PC 5", "\x1b[35mA", {{1, 1, 'A', 0x05}}},
      {"cyan is PC 3", "\x1b[36mA", {{1, 1, 'A', 0x03}}},
      {"black", "\x1b[30mA", {{1, 1, 'A', 0x00}}},
      {"red background", "\x1b[41mA", {{1, 1, 'A', 0x47}}},
      {"blue background", "\x1b[44mA", {{1, 1, 'A', 0x17}}},
      {"cyan on yellow", "\x1b[36;43mA", {{1, 1, 'A', 0x63}}},
      {"bold white", "\x1b[1mA", {{1, 1, 'A', 0x0F}}},
      {"bold red", "\x1b[1;31mA", {{1, 1, 'A', 0x0C}}},
      {"bold lasts into later colours", "\x1b[1m\x1b[34mA", {{1, 1, 'A', 0x09}}},
      {"22 ends bold", "\x1b[1;31m\x1b[22mA", {{1, 1, 'A', 0x04}}},
      {"90s are bright", "\x1b[91mA", {{1, 1, 'A', 0x0C}}},
      {"22 keeps a 90s colour", "\x1b[94m\x1b[22mA", {{1, 1, 'A', 0x09}}},
      {"30s after 90s are dark", "\x1b[91m\x1b[31mA", {{1, 1, 'A', 0x04}}},
      {"100s are bright backgrounds", "\x1b[104mA", {{1, 1, 'A', 0x97}}},
      {"40s after 100s are dark", "\x1b[104m\x1b[44mA", {{1, 1, 'A', 0x17}}},
      {"49 ends a bright background", "\x1b[101m\x1b[49mA", {{1, 1, 'A', 0x07}}},
      {"25 keeps a bright background", "\x1b[5;103m\x1b[25mA", {{1, 1, 'A', 0xE7}}},
      {"0 ends a bright background", "\x1b[107m\x1b[0mA", {{1, 1, 'A', 0x07}}},
      {"blink", "\x1b[5mA", {{1, 1, 'A', 0x87}}},
      {"25 ends blink", "\x1b[5;25mA", {{1, 1, 'A', 0x07}}},
      {"reverse", "\x1b[7mA", {{1, 1, 'A', 0x70}}},
      {"reverse keeps intensity on the foreground", "\x1b[1;31;44;7mA", {{1, 1, 'A', 0x49}}},
      {"27 ends reverse", "\x1b[7;27mA", {{1, 1, 'A', 0x07}}},
      {"conceal", "\x1b[8mA", {{1, 1, 'A', 0x00}}},
      {"conceal in colour", "\x1b[1;34;43;8mA", {{1, 1, 'A', 0x66}}},
      {"28 reveals", "\x1b[8;28mA", {{1, 1, 'A', 0x07}}},
      {"0 resets all", "\x1b[1;31;44;5;7m\x1b[0mA", {{1, 1, 'A', 0x07}}},
      {"empty resets all", "\x1b[1;31;44;5m\x1b[mA", {{1, 1, 'A', 0x07}}},
      {"empty parameter resets", "\x1b[31;;44mA", {{1, 1, 'A', 0x17}}},
      {"39 default foreground", "\x1b[91;44m\x1b[39mA", {{1, 1, 'A', 0x17}}},
      {"49 default background", "\x1b[31;44m\x1b[49mA", {{1, 1, 'A', 0x04}}},
      {"unknown codes ignored", "\x1b[31;3;4;53mA", {{1, 1, 'A', 0x04}}},
      {"256-colour arguments are no codes", "\x1b[38;5;5mA", {{1, 1, 'A', 0x07}}},
      {"true-colour arguments are no codes", "\x1b[48;2;1;5;7;31mA", {{1, 1, 'A', 0x04}}},
      {"colon-separated arguments", "\x1b[38:5:1;32mA", {{1, 1, 'A', 0x02}}},
  });
}

TEST(AnsiInterpreter, MovesTheCursorWithinTheScreen) {
  CheckCases({
      {"CUP", "\x1b[3;5HX", {{3, 5, 'X', 0x07}}, 3, 6},
      {"HVP", "\x1b[5;10fX", {{5, 10, 'X', 0x07}}},
      {"CUP home", "\x1b[3;3H\x1b[HX", {{1, 1, 'X', 0x07}}},
      {"CUP row only", "\x1b[4HX", {{4, 1, 'X', 0x07}}},
      {"CUP column only", "\x1b[;7HX", {{1, 7, 'X', 0x07}}},
      {"CUP zeros are ones", "\x1b[0;0HX", {{1, 1, 'X', 0x07}}},
      {"CUP clamped", "\x1b[99;99H", {}, 25, 80},
      {"CUP huge numbers clamp", "\x1b[99999999999999999999999;3HX", {{25, 3, 'X', 0x07}}},
      {"CUU", "\x1b[10;10H\x1b[3AX", {{7, 10, 'X', 0x07}}},
      {"CUU clamped", "\x1b[2;2H\x1b[5AX", {{1, 2, 'X', 0x07}}},
      {"CUD default one", "\x1b[10;10H\x1b[BX", {{11, 10, 'X', 0x07}}},
      {"CUD clamped", "\x1b[20;1H\x1b[99BX", {{25, 1, 'X', 0x07}}},
      {"CUF", "\x1b[5CX", {{1, 6, 'X', 0x07}}},
      {"CUF zero moves one", "\x1b[0CX", {{1, 2, 'X', 0x07}}},
      {"CUF clamped", "\x1b[200C", {}, 1, 80},
      {"CUB", "\x1b[1;10H\x1b[4DX", {{1, 6, 'X', 0x07}}},
      {"CUB clamped", "\x1b[1;3H\x1b[9DX", {{1, 1, 'X', 0x07}}},
      {"ESC[s ESC[u", "\x1b[5;6H\x1b[s\x1b[1;1HA\x1b[uX", {{5, 6, 'X', 0x07}, {1, 1, 'A', 0x07}}},
      {"ESC 7 ESC 8", "\x1b[5;6H\x1b" "7\x1b[H\x1b" "8X", {{5, 6, 'X', 0x07}}},
      {"restore without a save homes", "\x1b[5;5H\x1b[uX", {{1, 1, 'X', 0x07}}},
      {"restore keeps the colours", "\x1b[s\x1b[31m\x1b[uX", {{1, 1, 'X', 0x04}}},
  });
}

TEST(AnsiInterpreter, ErasesInDisplayAndLine) {
  CheckCases({
      {"EL to the end", "ABCDEFG\x1b[1;4H\x1b[K", {{1, 3, 'C', 0x07}, {1, 4, ' ', 0x07}, {1, 7, ' ', 0x07}}, 1, 4},
      {"EL in the current colour", "ABCDEFG\x1b[1;4H\x1b[44m\x1b[0K",
       {{1, 3, 'C', 0x07}, {1, 4, ' ', 0x17}, {1, 80, ' ', 0x17}}},
      {"EL from the start", "ABCDEFG\x1b[1;4H\x1b[1K", {{1, 1, ' ', 0x07}, {1, 4, ' ', 0x07}, {1, 5, 'E', 0x07}}},
      {"EL whole line", "ABCDEFG\r\nH\x1b[1;4H\x1b[2K", {{1, 1, ' ', 0x07}, {1, 7, ' ', 0x07}, {2, 1, 'H', 0x07}},
       1, 4},
      {"ED to the end", "AB\r\nCD\r\nEF\x1b[2;2H\x1b[J",
       {{1, 2, 'B', 0x07}, {2, 1, 'C', 0x07}, {2, 2, ' ', 0x07}, {3, 1, ' ', 0x07}}, 2, 2},
      {"ED from the start", "AB\r\nCD\r\nEF\x1b[2;1H\x1b[1J",
       {{1, 2, ' ', 0x07}, {2, 1, ' ', 0x07}, {2, 2, 'D', 0x07}, {3, 1, 'E', 0x07}}},
      {"ED all homes", "AB\r\nCD\x1b[44m\x1b[2J", {{1, 1, ' ', 0x17}, {2, 2, ' ', 0x17}, {25, 80, ' ', 0x17}}, 1, 1},
      {"ED unknown selector", "AB\x1b[7J", {{1, 1, 'A', 0x07}}, 1, 3},
  });
}

TEST(AnsiInterpreter, ActsOnControlBytesAndDrawsTheRest) {
  CheckCases({
      {"CR", "AB\rC", {{1, 1, 'C', 0x07}, {1, 2, 'B', 0x07}}},
      {"LF starts the line", "AB\nC", {{2, 1, 'C', 0x07}}},
      {"CR LF", "AB\r\nC", {{2, 1, 'C', 0x07}}, 2, 2},
      {"BS", "AB\bC", {{1, 1, 'A', 0x07}, {1, 2, 'C', 0x07}}},
      {"BS at the left edge", "\bX", {{1, 1, 'X', 0x07}}},
      {"TAB", "\tX", {{1, 9, 'X', 0x07}, {1, 1, ' ', 0x07}}},
      {"TAB from a stop", "ABCDEFGH\tX", {{1, 17, 'X', 0x07}}},
      {"TAB at the right edge", "\x1b[1;75H\tX", {{1, 80, 'X', 0x07}}},
      {"BEL is silent", "A\aB", {{1, 2, 'B', 0x07}}},
      {"other controls are glyphs", "\x01\x02\x18\x7f" "A", {{1, 1, 0x01, 0x07}, {1, 3, 0x18, 0x07}, {1, 4, 0x7F, 0x07},
                                                           {1, 5, 'A', 0x07}}},
      {"NUL is a glyph", "\x00X"s, {{1, 1, 0x00, 0x07}, {1, 2, 'X', 0x07}}},
      {"8-bit CSI is a glyph", "\x9b" "31mX", {{1, 1, 0x9B, 0x07}, {1, 2, '3', 0x07}, {1, 5, 'X', 0x07}}},
  });
}

TEST(AnsiInterpreter, WrapsAtColumnEightyAtOnce) {
  const std::string full(80, 'a');
  CheckCases({
      {"wrap", full + "b", {{1, 80, 'a', 0x07}, {2, 1, 'b', 0x07}}, 2, 2},
      {"a full line then CR LF leaves an empty line", full + "\r\nb", {{2, 1, ' ', 0x07}, {3, 1, 'b', 0x07}}},
      {"?7l stays in column 80", "\x1b[?7l" + full + "b", {{1, 79, 'a', 0x07}, {1, 80, 'b', 0x07}, {2, 1, ' ', 0x07}},
       1, 80},
      {"?7h wraps again", "\x1b[?7l\x1b[?7h" + full + "b", {{2, 1, 'b', 0x07}}},
      {"=7l as the DOS driver", "\x1b[=7l" + full + "b", {{1, 80, 'b', 0x07}}},
      {"other private modes ignored", "\x1b[?25l\x1b[?1049h\x1b[?7;25l" + full + "b", {{2, 1, 'b', 0x07}}},
  });
}

TEST(AnsiInterpreter, ScrollsUpAtTheBottom) {
  std::string lines;
  for (int i = 1; i <= 25; ++i) lines += "L" + std::to_string(i) + (i < 25 ? "\r\n" : "");
  InstallHeadless();
  ConsoleWrite("\x1b[44m" + lines + "\nNEW");
  EXPECT_EQ(ScreenRowText(1, 1, 3), "L2 ");
  EXPECT_EQ(ScreenRowText(24, 1, 3), "L25");
  EXPECT_EQ(ScreenRowText(25, 1, 4), "NEW ");
  // The row that came in is blanks in 7, whatever colour the text is in.
  EXPECT_EQ(TextCell(25, 80), MakeCell(' ', 0x07));
  EXPECT_EQ(TextCell(25, 1), MakeCell('N', 0x17));
  EXPECT_EQ(Screen().CursorRow, 25);
  // Nothing below the text lines is touched.
  EXPECT_EQ(TextCell(26, 1), MakeCell(' ', 0x07));

  InstallHeadless();
  ConsoleWrite("\x1b[25;80HZ");  // the wrap from the last cell scrolls
  EXPECT_EQ(TextCell(24, 80), MakeCell('Z', 0x07));
  EXPECT_EQ(Screen().CursorRow, 25);
  EXPECT_EQ(Screen().CursorColumn, 1);
}

TEST(AnsiInterpreter, WorksOnTheCurrentTextLines) {
  InstallHeadless();
  SetTextLines(50);
  ConsoleWrite("\x1b[99;99H");
  EXPECT_EQ(Screen().CursorRow, 50);
  ConsoleWrite("\x1b[50;1HA\nB");
  EXPECT_EQ(TextCell(49, 1), MakeCell('A', 0x07));
  EXPECT_EQ(TextCell(50, 1), MakeCell('B', 0x07));
}

TEST(AnsiInterpreter, CtrlZEndsTheTextUntilReset) {
  InstallHeadless();
  ConsoleWrite("AB\x1a" "CD");
  ConsoleWrite("EF");
  EXPECT_EQ(ScreenRowText(1, 1, 4), "AB  ");
  AnsiReset();
  ConsoleWrite("EF");
  EXPECT_EQ(ScreenRowText(1, 1, 4), "ABEF");

  // Inside a sequence, too: nothing of a record after it is drawn.
  InstallHeadless();
  ConsoleWrite("\x1b[3\x1a" "1mSAUCE00");
  EXPECT_EQ(ScreenRowText(1, 1, 8), std::string(8, ' '));
}

TEST(AnsiInterpreter, SwallowsBadAndUnknownSequences) {
  CheckCases({
      {"unknown final", "\x1b[5ZX", {{1, 1, 'X', 0x07}}},
      {"intermediate byte", "\x1b[12$pX", {{1, 1, 'X', 0x07}}},
      {"digits after an intermediate", "\x1b[1 2mX", {{1, 1, 'X', 0x07}}},
      {"misplaced marker", "\x1b[1?31mX", {{1, 1, 'X', 0x07}}},
      {"private SGR", "\x1b[?31mX", {{1, 1, 'X', 0x07}}},
      {"device status query", "\x1b[6nX", {{1, 1, 'X', 0x07}}},
      {"device attributes query", "\x1b[cX", {{1, 1, 'X', 0x07}}},
      {"window title by BEL", "\x1b]0;title\aX", {{1, 1, 'X', 0x07}, {1, 2, ' ', 0x07}}},
      {"window title by ST", "\x1b]2;title\x1b\\X", {{1, 1, 'X', 0x07}, {1, 2, ' ', 0x07}}},
      {"string cut by a sequence", "\x1b]0;title\x1b[31mX", {{1, 1, 'X', 0x04}}},
      {"DCS", "\x1bPq#0;2;0;0;0\x1b\\X", {{1, 1, 'X', 0x07}}},
      {"ESC c", "\x1b" "cX", {{1, 1, 'X', 0x07}}},
      {"charset", "\x1b(BX", {{1, 1, 'X', 0x07}}},
      {"ESC ESC", "\x1b\x1b[31mX", {{1, 1, 'X', 0x04}}},
      {"control ends a sequence", "\x1b[31\rX", {{1, 1, 'X', 0x07}}},
      {"LF inside a sequence", "A\x1b[3\nX", {{2, 1, 'X', 0x07}}},
      {"glyph ends a sequence", "\x1b[3\xdb" "Y", {{1, 1, 0xDB, 0x07}, {1, 2, 'Y', 0x07}}},
      {"ESC then a glyph", "\x1b\xdb", {{1, 1, 0xDB, 0x07}}},
      {"ESC then a control", "A\x1b\rX", {{1, 1, 'X', 0x07}}},
      {"huge number", "\x1b[" + std::string(5000, '9') + "CX", {{1, 80, 'X', 0x07}}},
      {"many parameters", "\x1b[" + std::string(3000, ';') + "31mX", {{1, 1, 'X', 0x07}}},
      {"thirty-two parameters count", "\x1b[" + [] {
         std::string s;
         for (int i = 0; i < 31; ++i) s += "0;";
         return s;
       }() + "31mX",
       {{1, 1, 'X', 0x04}}},
      {"parameters beyond thirty-two dropped", "\x1b[" + [] {
         std::string s;
         for (int i = 0; i < 32; ++i) s += "1;";
         return s;
       }() + "34mX",
       {{1, 1, 'X', 0x0F}}},
  });
}

// A sequence split anywhere between two writes renders as if written whole.
TEST(AnsiInterpreter, SequencesSplitAcrossWritesRenderTheSame) {
  const std::string inputs[] = {
      "\x1b[1;31;44mAB\x1b[3;5HC\x1b[s\x1b[2J\x1b[uD",
      "\x1b]0;title\x1b\\E\x1b[?7l\x1b[1;79HFGH\x1b[?7h",
      "\x1b[38;5;5mI\x1b" "7\x1b[10BJ\x1b" "8K\x1b[2KL\tM\x1a" "N",
  };
  for (const std::string& input : inputs) {
    InstallHeadless();
    ConsoleWrite(input);
    const auto whole = Screen().TextMemory;
    const int row = Screen().CursorRow, column = Screen().CursorColumn;
    for (std::size_t split = 1; split < input.size(); ++split) {
      InstallHeadless();
      ConsoleWrite(input.substr(0, split));
      ConsoleWrite(input.substr(split));
      EXPECT_TRUE(Screen().TextMemory == whole) << "split at " << split << " of " << input.size();
      EXPECT_EQ(Screen().CursorRow, row);
      EXPECT_EQ(Screen().CursorColumn, column);
    }
  }
}

TEST(AnsiInterpreter, ResetForgetsColoursSavedCursorAndHalfSequences) {
  InstallHeadless();
  ConsoleWrite("\x1b[5;5H\x1b[s\x1b[1;31;7m\x1b[?7l\x1b[3");
  AnsiReset();
  ConsoleWrite("\x1b[HmX\x1b[u");
  EXPECT_EQ(TextCell(1, 1), MakeCell('m', 0x07));  // the half sequence is gone
  EXPECT_EQ(TextCell(1, 2), MakeCell('X', 0x07));
  EXPECT_EQ(Screen().CursorRow, 1);
  EXPECT_EQ(Screen().CursorColumn, 1);
  ConsoleWrite("\x1b[1;80HYZ");  // wrap is on again
  EXPECT_EQ(TextCell(2, 1), MakeCell('Z', 0x07));
}

// Random bytes, rich in sequence material, never move the cursor off the
// screen or touch the text memory below the text lines (run under ASan).
TEST(AnsiInterpreter, RandomBytesStayInsideTheScreen) {
  std::mt19937 random(8);
  const char alphabet[] = "\x1b\x1b\x1b[[[;;;0123456789?=]\\Hf ABCDJKmsu78hlnPc$\r\n\b\t\a\x1a\x7f\x9b\xdb";
  const std::size_t alphabetSize = sizeof alphabet - 1;
  for (int run = 0; run < 300; ++run) {
    InstallHeadless();
    if (run % 3 == 1) SetTextLines(43);
    if (run % 3 == 2) SetTextLines(50);
    const int rows = Screen().TextLines;
    std::string bytes(1 + random() % 3000, ' ');
    for (char& b : bytes)
      b = random() % 4 == 0 ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabetSize];
    // Ctrl-Z would end most runs early; keep only a few.
    if (run % 10 != 0)
      for (char& b : bytes)
        if (b == '\x1a') b = 'z';
    std::size_t at = 0;
    while (at < bytes.size()) {
      const std::size_t piece = 1 + random() % 64;
      ConsoleWrite(bytes.substr(at, piece));
      at += piece;
    }
    ASSERT_GE(Screen().CursorRow, 1);
    ASSERT_LE(Screen().CursorRow, rows);
    ASSERT_GE(Screen().CursorColumn, 1);
    ASSERT_LE(Screen().CursorColumn, kColumns);
    for (int i = rows * kColumns; i < kTextMemoryCells; ++i)
      ASSERT_EQ(Screen().TextMemory[i], MakeCell(' ', 0x07)) << "run " << run << " cell " << i;
  }
}

// A cursor left off the screen by someone else is brought back before use.
TEST(AnsiInterpreter, KeepsAStrayCursorOnTheScreen) {
  InstallHeadless();
  MutableScreen().CursorRow = 400;
  MutableScreen().CursorColumn = -5;
  ConsoleWrite("X");
  EXPECT_EQ(TextCell(25, 1), MakeCell('X', 0x07));
}
