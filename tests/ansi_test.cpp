/*
 * Checks how ANSI text becomes screen cells, along two routes: ConsoleWrite drawing on the shared
 * headless screen, and Start, Feed and Finish filling an AnsiRendering of its own. Most tests are
 * tables of input text with the cells and cursor position expected afterwards, run by small
 * helpers that name the failing case. Colours, saved cursor, wrap mode and half-read sequences
 * live on between console writes, so a test installs a fresh headless console before it writes and
 * calls AnsiReset where forgetting is the point. Rows and columns count from 1 throughout. The
 * later tests compare two ways of feeding the same text, or the interpreter's colour choice with
 * one worked out here.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "console/ansi.h"
#include "support/headless_run.h"

using namespace std::string_literals;

namespace {

// Text memory is laid out 80 cells a row whatever width the text is read at, so row 2, column 1 is
// index 80 even for 132-column text. The final - 1 makes the index count from 0, where CellIndex
// in the model counts from 1.
Cell TextCell(int row, int column) { return Screen().TextMemory[(row - 1) * kColumns + column - 1]; }

// Attr is the packed PC byte: foreground in the low four bits, background in bits 4-6, blink or
// bright background in bit 7. Grey on red is thus 0x47.
struct Expect {
  int Row, Column;
  std::uint8_t Character;
  Attribute Attr;
};

// Filled as an aggregate, so a table row may stop after Cells and leave the cursor unchecked.
// Input is a std::string: a literal holding a NUL needs the s suffix, or the string would end at
// that NUL.
struct Case {
  const char* Name;
  std::string Input;
  std::vector<Expect> Cells;
  int CursorRow = 0;  // 0: not checked
  // Looked at only when CursorRow is not 0; a column given alone would go unchecked.
  int CursorColumn = 0;
};

// Each case on a fresh console whose text is read in the form given.
void CheckCase(const Case& c, bool utf8 = false, int width = kColumns) {
  // The order matters: the fresh console first, then the form its text is read in, then the text
  // itself, which is drawn as it is written.
  InstallHeadless();
  AnsiSetTextForm(utf8, width);
  ConsoleWrite(c.Input);
  for (const Expect& e : c.Cells) {
    // Character and attribute are compared apart so that a failure tells which half is wrong, and
    // EXPECT lets the remaining cells be reported too.
    const Cell cell = TextCell(e.Row, e.Column);
    EXPECT_EQ(CellCharacter(cell), e.Character) << c.Name << " at " << e.Row << "," << e.Column;
    EXPECT_EQ(CellAttribute(cell), e.Attr) << c.Name << " at " << e.Row << "," << e.Column;
  }
  if (c.CursorRow != 0) {
    EXPECT_EQ(Screen().CursorRow, c.CursorRow) << c.Name;
    EXPECT_EQ(Screen().CursorColumn, c.CursorColumn) << c.Name;
  }
}

// Runs a table in the default form: one byte a character, 80 columns.
void CheckCases(const std::vector<Case>& cases) {
  for (const Case& c : cases) CheckCase(c);
}

}  // namespace

// ANSI counts red as 1 and blue as 4, the PC the other way round, so bits 0 and 2 change places:
// 31 gives 4, and 33 (binary 011) gives 6 (binary 110). Green and magenta read the same both ways.
TEST(AnsiInterpreter, SelectsGraphicRendition) {
  // Reverse swaps the three colour bits but leaves bold on the foreground: 1;31;44;7 goes from
  // 0x1C to 0x49. Conceal paints the foreground in the background colour, so yellow behind gives
  // 0x66. Blink and a bright background both end up in bit 7 yet are kept apart before that: after
  // 5;103, code 25 ends the blink and the cell is still 0xE7. In the same way 22 takes away bold
  // but not the brightness of a 90s colour.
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
      {"256-colour arguments are no codes: 5 is magenta, no blink", "\x1b[38;5;5mA", {{1, 1, 'A', 0x05}}},
      {"true-colour arguments are no codes", "\x1b[48;2;1;5;7;31mA", {{1, 1, 'A', 0x04}}},
      {"colon-separated arguments", "\x1b[38:5:1;32mA", {{1, 1, 'A', 0x02}}},
  });
}

// A missing parameter or a 0 counts as 1, and a move stops at the screen's edge without wrapping
// or scrolling. The X drawn after a move shows where the cursor stood; it also advances it, so 3;5
// followed by X ends in column 6.
TEST(AnsiInterpreter, MovesTheCursorWithinTheScreen) {
  // Where a digit or a letter from A to F follows an escape, the literal is cut in two, as in ESC
  // 7: a hex escape takes in every hex digit after it, so the 7 would otherwise become part of the
  // escape. The corner cases check the cursor and draw nothing, because a character in column 80
  // would wrap.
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

// Erasing leaves blanks in the current colours, so after 44 they are 0x17. The cursor's own cell
// is erased in both directions: from column 4, 1K clears columns 1 to 4 and leaves the E in column
// 5. The cursor stays where it is, except that 2J sends it home.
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

// LF also returns to column 1, so a bare LF and CR LF start the same line. Tab stops are columns
// 1, 9, 17 and so on; from column 75 the next would be 81, so the tab stops at 80. Control bytes
// without an action here are drawn as their CP437 glyphs, and 9Bh is a glyph too, which leaves the
// 31m after it as plain text.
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

// In byte text the cursor moves to the next row as soon as column 80 is filled. A CR LF after
// exactly 80 characters therefore starts from row 2 and ends on row 3, with row 2 left empty.
// UTF-8 text does this differently, as a later test shows.
TEST(AnsiInterpreter, WrapsAtColumnEightyAtOnce) {
  const std::string full(80, 'a');
  // With wrap off, later characters overwrite column 80 and the cursor stays there. The combined
  // ?7;25l leaves wrap on: the b after it still lands on row 2.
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
  // The last line gets no line end, so L25 sits on row 25 before anything has scrolled. The single
  // LF in the write below then moves the rows up by one: L1 is lost and L2 becomes row 1.
  for (int i = 1; i <= 25; ++i) lines += "L" + std::to_string(i) + (i < 25 ? "\r\n" : "");
  InstallHeadless();
  ConsoleWrite("\x1b[44m" + lines + "\nNEW");
  EXPECT_EQ(ScreenRowText(1, 1, 3), "L2 ");
  EXPECT_EQ(ScreenRowText(24, 1, 3), "L25");
  EXPECT_EQ(ScreenRowText(25, 1, 4), "NEW ");
  // The row that came in is blanks in 7, whatever colour the text is in.
  EXPECT_EQ(TextCell(25, 80), MakeCell(' ', 0x07));
  // Text drawn after the scroll keeps the colour set before it: blue background 0x10 with grey
  // 0x07.
  EXPECT_EQ(TextCell(25, 1), MakeCell('N', 0x17));
  EXPECT_EQ(Screen().CursorRow, 25);
  // Nothing below the text lines is touched.
  EXPECT_EQ(TextCell(26, 1), MakeCell(' ', 0x07));

  InstallHeadless();
  ConsoleWrite("\x1b[25;80HZ");  // the wrap from the last cell scrolls
  // Z was drawn on row 25 and went up with the scroll that its own wrap caused.
  EXPECT_EQ(TextCell(24, 80), MakeCell('Z', 0x07));
  EXPECT_EQ(Screen().CursorRow, 25);
  EXPECT_EQ(Screen().CursorColumn, 1);
}

TEST(AnsiInterpreter, WorksOnTheCurrentTextLines) {
  InstallHeadless();
  // Limits follow the current number of text lines, not a fixed 25: row 99 is brought back to 50,
  // and an LF on row 50 scrolls, which lifts the A to row 49.
  SetTextLines(50);
  ConsoleWrite("\x1b[99;99H");
  EXPECT_EQ(Screen().CursorRow, 50);
  ConsoleWrite("\x1b[50;1HA\nB");
  EXPECT_EQ(TextCell(49, 1), MakeCell('A', 0x07));
  EXPECT_EQ(TextCell(50, 1), MakeCell('B', 0x07));
}

TEST(AnsiInterpreter, CtrlZEndsTheTextUntilReset) {
  InstallHeadless();
  // The literal is cut after the Ctrl-Z byte because C and D are hex digits and would be read into
  // the escape. The end of text outlasts this write, so the EF of the next one is ignored as well.
  ConsoleWrite("AB\x1a" "CD");
  ConsoleWrite("EF");
  EXPECT_EQ(ScreenRowText(1, 1, 4), "AB  ");
  AnsiReset();
  // AnsiReset lets text through again but leaves the screen and the cursor alone, so EF goes on in
  // column 3, after AB.
  ConsoleWrite("EF");
  EXPECT_EQ(ScreenRowText(1, 1, 4), "ABEF");

  // Inside a sequence, too: nothing of a record after it is drawn.
  InstallHeadless();
  ConsoleWrite("\x1b[3\x1a" "1mSAUCE00");
  EXPECT_EQ(ScreenRowText(1, 1, 8), std::string(8, ' '));
}

// X in column 1 with attribute 0x07 shows two things at once: no byte of the sequence was drawn,
// and none of it took effect. A control byte or a glyph in the middle ends the sequence and is
// then treated as in plain text, so in 31 CR X the colour is lost and the CR obeyed. ESC inside a
// string or after another ESC starts a new sequence, which does count.
TEST(AnsiInterpreter, SwallowsBadAndUnknownSequences) {
  // The huge number must neither overflow nor wrap round: five thousand nines move the cursor to
  // column 80, as any large count would.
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
         // Thirty-one zeros put the 31 in the thirty-second place, the last one that still counts,
         // so the X is red.
         std::string s;
         for (int i = 0; i < 31; ++i) s += "0;";
         return s;
       }() + "31mX",
       {{1, 1, 'X', 0x04}}},
      {"parameters beyond thirty-two dropped", "\x1b[" + [] {
         // Here the 34 is the thirty-third parameter and is dropped. The fillers are 1, so bold
         // still shows that those before it were taken: 0x0F, not 0x09.
         std::string s;
         for (int i = 0; i < 32; ++i) s += "1;";
         return s;
       }() + "34mX",
       {{1, 1, 'X', 0x0F}}},
  });
}

// A sequence split anywhere between two writes renders as if written whole.
TEST(AnsiInterpreter, SequencesSplitAcrossWritesRenderTheSame) {
  // Between them these cover colours, save and restore, erasing, a title ended by ST, wrap off and
  // on, extended colours, tabs and Ctrl-Z. The N after the Ctrl-Z must stay undrawn even when the
  // split falls right between the two.
  const std::string inputs[] = {
      "\x1b[1;31;44mAB\x1b[3;5HC\x1b[s\x1b[2J\x1b[uD",
      "\x1b]0;title\x1b\\E\x1b[?7l\x1b[1;79HFGH\x1b[?7h",
      "\x1b[38;5;5mI\x1b" "7\x1b[10BJ\x1b" "8K\x1b[2KL\tM\x1a" "N",
  };
  for (const std::string& input : inputs) {
    InstallHeadless();
    ConsoleWrite(input);
    // A copy, not a reference: the loop below installs a new console for each split and draws over
    // the screen.
    const auto whole = Screen().TextMemory;
    const int row = Screen().CursorRow, column = Screen().CursorColumn;
    // From 1 to size - 1, so both parts hold at least one byte and each place between two bytes is
    // tried once.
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

// Leaves behind, before the reset, a saved position at 5;5, bold red in reverse, wrap off and an
// unfinished ESC [ 3, so each has to be cleared for the checks to hold.
TEST(AnsiInterpreter, ResetForgetsColoursSavedCursorAndHalfSequences) {
  InstallHeadless();
  ConsoleWrite("\x1b[5;5H\x1b[s\x1b[1;31;7m\x1b[?7l\x1b[3");
  AnsiReset();
  // After the reset ESC [ H homes, m and X are plain letters in 0x07, and the restore finds no
  // saved position and homes as well, which gives row 1, column 1.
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
  // A fixed seed gives the same bytes in each test run, so a failing run number can be reproduced.
  std::mt19937 random(8);
  // ESC, the bracket and the semicolon are repeated to make them likelier, so that many complete
  // sequences turn up among the noise.
  const char alphabet[] = "\x1b\x1b\x1b[[[;;;0123456789?=]\\Hf ABCDJKmsu78hlnPc$\r\n\b\t\a\x1a\x7f\x9b\xdb";
  // Leaves out the literal's closing NUL, which is not part of the alphabet.
  const std::size_t alphabetSize = sizeof alphabet - 1;
  for (int run = 0; run < 300; ++run) {
    InstallHeadless();
    // The runs take turns at 25, 43 and 50 lines. The lines are set after the install, on the
    // console the run will use.
    if (run % 3 == 1) SetTextLines(43);
    if (run % 3 == 2) SetTextLines(50);
    const int rows = Screen().TextLines;
    std::string bytes(1 + random() % 3000, ' ');
    // About one byte in four is an arbitrary value, the rest come from the alphabet.
    for (char& b : bytes)
      b = random() % 4 == 0 ? static_cast<char>(random() & 0xFF) : alphabet[random() % alphabetSize];
    // Ctrl-Z would end most runs early; keep only a few.
    if (run % 10 != 0)
      for (char& b : bytes)
        if (b == '\x1a') b = 'z';
    // Pieces of 1 to 64 bytes make the writes cut sequences in odd places. The last substr is
    // shortened to what is left, so at may step past the end, which simply ends the loop.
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
    // With 43 lines the check starts at cell 3440 and runs to the end of text memory; those cells
    // must still be the blanks of a fresh console.
    for (int i = rows * kColumns; i < kTextMemoryCells; ++i)
      ASSERT_EQ(Screen().TextMemory[i], MakeCell(' ', 0x07)) << "run " << run << " cell " << i;
  }
}

// A cursor left off the screen by someone else is brought back before use.
TEST(AnsiInterpreter, KeepsAStrayCursorOnTheScreen) {
  InstallHeadless();
  // Set directly, past the interpreter. Row 400 is brought back to 25 and column -5 to 1 before
  // the X is drawn.
  MutableScreen().CursorRow = 400;
  MutableScreen().CursorColumn = -5;
  ConsoleWrite("X");
  EXPECT_EQ(TextCell(25, 1), MakeCell('X', 0x07));
}

namespace {

void CheckCasesAs(bool utf8, int width, const std::vector<Case>& cases) {
  for (const Case& c : cases) CheckCase(c, utf8, width);
}

// The VGA palette as the PC's DAC gives it, by PC colour number.
constexpr int kVga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// Takes the parameters alone, without ESC [ and m, and returns the attribute they give one letter
// on a fresh console. The shared screen is replaced by each call.
Attribute AttributeAfter(const std::string& sgr) {
  InstallHeadless();
  ConsoleWrite("\x1b[" + sgr + "mA");
  return CellAttribute(TextCell(1, 1));
}

// The parameter is a reference to an array of exactly three, so a row of kVga fits and a plain
// pointer does not compile.
std::string Rgb(const int (&rgb)[3]) {
  return std::to_string(rgb[0]) + ";" + std::to_string(rgb[1]) + ";" + std::to_string(rgb[2]);
}

}  // namespace

// Every VGA colour given in 24 bits is itself, in each form, as foreground
// and background; a bright background is its dark one with bit 7.
TEST(AnsiInterpreter, TrueColoursOfTheVgaPaletteAreThemselves) {
  for (int colour = 0; colour < 16; ++colour) {
    // Colours 8 to 15 do not fit the three background bits, so their brightness goes to bit 7:
    // colour 12 becomes 4 << 4 | 0x80, which is 0xC0.
    const Attribute background = static_cast<Attribute>((colour & 7) << 4 | (colour >= 8 ? 0x80 : 0));
    const std::string colon = std::to_string(kVga[colour][0]) + ":" + std::to_string(kVga[colour][1]) + ":" +
                              std::to_string(kVga[colour][2]);
    // The colon form may carry a colour space field before red; empty, absent or 0, the result
    // must be the same. The background forms add 30 for a black foreground, so that the low bits
    // are 0 and the attribute is the background alone.
    const struct {
      std::string Sgr;
      Attribute Expected;
    } forms[] = {
        {"38;2;" + Rgb(kVga[colour]), static_cast<Attribute>(colour)},
        {"38:2::" + colon, static_cast<Attribute>(colour)},
        {"38:2:" + colon, static_cast<Attribute>(colour)},
        {"38:2:0:" + colon, static_cast<Attribute>(colour)},
        {"48;2;" + Rgb(kVga[colour]) + ";30", background},
        {"48:2::" + colon + ";30", background},
    };
    for (const auto& form : forms) EXPECT_EQ(AttributeAfter(form.Sgr), form.Expected) << form.Sgr;
  }
}

// Shows how many parameters a colour uses up. In 31;48;5;5;5 the first two fives belong to the 48
// and give a magenta background, 0x54 with the red; the last one is blink and adds bit 7, which
// makes 0xD4. In 38:2:1:2;5 the colour lacks a part and is ignored, the colons keep its parts
// together, and the 5 after the semicolon blinks: 0x87.
TEST(AnsiInterpreter, ExtendedColoursTakeTheNearestVgaColour) {
  const struct {
    const char* Sgr;
    Attribute Expected;
  } cases[] = {
      // The first sixteen of the 256 are the ANSI colours.
      {"38;5;0", 0x00}, {"38;5;1", 0x04}, {"38;5;3", 0x06}, {"38;5;4", 0x01}, {"38;5;6", 0x03},
      {"38;5;7", 0x07}, {"38;5;8", 0x08}, {"38;5;9", 0x0C}, {"38;5;12", 0x09}, {"38;5;15", 0x0F},
      {"48;5;4;30", 0x10}, {"48;5;9;30", 0xC0}, {"48:5:11;30", 0xE0},
      // The cube and the greys.
      {"38;5;16", 0x00},   // 000000
      {"38;5;231", 0x0F},  // FFFFFF
      {"38;5;232", 0x00},  // 080808
      {"38;5;255", 0x0F},  // EEEEEE
      {"38;5;19", 0x01},   // 0000AF, next to VGA blue
      {"38;5;34", 0x02},   // 00AF00
      {"38;5;124", 0x04},  // AF0000
      {"38;5;130", 0x06},  // AF5F00, next to brown
      {"38;5;145", 0x07},  // AFAFAF
      {"38;5;59", 0x08},   // 5F5F5F
      {"38;5;227", 0x0E},  // FFFF5F
      // Near colours in 24 bits.
      {"38;2;250;250;250", 0x0F}, {"38;2;12;10;8", 0x00}, {"38;2;0;0;190", 0x01}, {"38;2;160;80;10", 0x06},
      {"38;2;90;90;90", 0x08},    {"48;2;250;250;90;30", 0xE0},
      // Bold still brightens a dark extended colour, as it does 30-37.
      {"1;38;2;170;0;0", 0x0C},
      // Out of range, or cut short: the colour is left as it was, and no
      // argument is taken for a code of its own.
      {"31;38;5;256", 0x04}, {"31;38;2;1;2;300", 0x04}, {"31;38;5", 0x04}, {"31;38;2;1;2", 0x04},
      {"31;48;5;5;5", 0xD4}, {"38:2:1:2;5", 0x87},
      // The parts of a code we do not know are no codes either (4:5 is no blink).
      {"4:5;31", 0x04},
  };
  for (const auto& c : cases) EXPECT_EQ(AttributeAfter(c.Sgr), c.Expected) << c.Sgr;
}

// The interpreter finds its roots without the maths library; the colours it
// picks are those the library's pow and cbrt pick, here worked out again
// for a grid through the 24-bit colours and for the whole 256-colour palette.
TEST(AnsiInterpreter, ExtendedColoursAreTheNearestInLabAsTheMathsLibraryHasIt) {
  // Turns an sRGB colour into CIE Lab: the gamma is undone, the linear values are weighted into X,
  // Y and Z and scaled to the white point, and the curved values are combined into lightness and
  // two colour axes. White comes out at a lightness of 100 and almost 0 on both axes.
  const auto lab = [](const int (&rgb)[3]) {
    double linear[3];
    for (int i = 0; i < 3; ++i) {
      const double v = rgb[i] / 255.0;
      linear[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    // Near zero the cube root is replaced by a straight line, since its slope would grow without
    // limit there. Both branches give 6/29 at the limit, so the curve has no jump.
    const auto curve = [](double t) {
      return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    const double fx = curve((0.4124564 * linear[0] + 0.3575761 * linear[1] + 0.1804375 * linear[2]) / 0.95047);
    const double fy = curve(0.2126729 * linear[0] + 0.7151522 * linear[1] + 0.0721750 * linear[2]);
    const double fz = curve((0.0193339 * linear[0] + 0.1191920 * linear[1] + 0.9503041 * linear[2]) / 1.08883);
    return std::array<double, 3>{116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
  };
  // Squared distances are enough to find the smallest. The strict comparison keeps the lower
  // colour number on a tie, and i == 0 sets the first distance to beat. The index found is the
  // expected attribute as it stands, because the background is black.
  const auto nearest = [&](const int (&rgb)[3]) {
    const auto want = lab(rgb);
    int best = 0;
    double bestDistance = 0;
    for (int i = 0; i < 16; ++i) {
      const auto vga = lab(kVga[i]);
      double distance = 0;
      for (int k = 0; k < 3; ++k) distance += (want[k] - vga[k]) * (want[k] - vga[k]);
      if (i == 0 || distance < bestDistance) best = i, bestDistance = distance;
    }
    return static_cast<Attribute>(best);
  };
  // Steps of 15 reach both 0 and 255, which gives 18 values a channel and 5832 colours.
  for (int r = 0; r < 256; r += 15)
    for (int g = 0; g < 256; g += 15)
      for (int b = 0; b < 256; b += 15) {
        const int rgb[3] = {r, g, b};
        ASSERT_EQ(AttributeAfter("38;2;" + Rgb(rgb)), nearest(rgb)) << Rgb(rgb);
      }
  constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};
  // Starts at 16 because the first sixteen entries are the ANSI colours themselves, not points of
  // the cube or the grey ramp.
  for (int index = 16; index < 256; ++index) {
    // The index past 16 is a three-digit number in base 6, red first: 130 gives 114, the digits 3,
    // 1, 0 and the levels 175, 95, 0. From 232 on the greys climb by 10 from 8 to 238. There cube
    // / 36 would be 6, past the end of kLevels, so the choice between the two has to be made
    // before the table is read.
    const int cube = index - 16, grey = 8 + 10 * (index - 232);
    const int rgb[3] = {index >= 232 ? grey : kLevels[cube / 36], index >= 232 ? grey : kLevels[cube / 6 % 6],
                        index >= 232 ? grey : kLevels[cube % 6]};
    ASSERT_EQ(AttributeAfter("38;5;" + std::to_string(index)), nearest(rgb)) << index;
  }
}

// A control byte that cuts a string short is also acted on: in the DCS case the BS takes the
// cursor from column 3 back to 2, and C replaces B. BEL is the quiet way to end one, while bytes
// from 80h up are still part of the string. A NUL is drawn as a glyph afterwards, as it would be
// in plain text.
TEST(AnsiInterpreter, StringsEndAtAControlToo) {
  CheckCases({
      {"title cut by CR LF", "A\x1b]0;title\r\nline two",
       {{1, 1, 'A', 0x07}, {1, 2, ' ', 0x07}, {2, 1, 'l', 0x07}, {2, 8, 'o', 0x07}}},
      {"title cut by LF acts on it", "AB\x1b]2;t\nC", {{2, 1, 'C', 0x07}}},
      {"DCS cut by a BS", "AB\x1bPqdata\bC", {{1, 2, 'C', 0x07}}},
      {"APC cut by a tab", "\x1b_x\tC", {{1, 9, 'C', 0x07}}},
      {"PM and SOS cut by CR", "AB\x1b^x\rC\x1bXy\rD", {{1, 1, 'D', 0x07}, {1, 2, 'B', 0x07}}},
      {"BEL still ends it silently", "\x1b]0;t\aC", {{1, 1, 'C', 0x07}}},
      {"ST still ends it", "\x1b]0;t\x1b\\C", {{1, 1, 'C', 0x07}}},
      {"glyphs stay inside", "\x1b]0;\xdb\xb0\x9b\aC", {{1, 1, 'C', 0x07}}},
      {"a NUL ends it and is drawn", "\x1b]0;t\0C"s, {{1, 1, 0x00, 0x07}, {1, 2, 'C', 0x07}}},
  });
}

// Characters are turned into their CP437 glyphs and drawn directly, so one whose glyph number
// equals a control code does nothing but appear. A combining mark changes the cell just drawn: e
// with an acute accent becomes 82h in the same cell, and after a cursor move or a line end there
// is no such cell. A character CP437 lacks becomes a single question mark.
TEST(AnsiInterpreter, Utf8TextIsOneCellACharacter) {
  // In the broken-bytes case E2 94 is a character cut short by the Q and gives one question mark
  // for both bytes; the lone 80 gives another.
  CheckCasesAs(true, kColumns, {
      {"accent and box", "Caf\xc3\xa9 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90",
       {{1, 4, 0x82, 0x07}, {1, 5, ' ', 0x07}, {1, 6, 0xDA, 0x07}, {1, 7, 0xC4, 0x07}, {1, 8, 0xBF, 0x07}}, 1, 9},
      {"blocks in colour", "\x1b[31m\xe2\x96\x88\xe2\x96\x91",
       {{1, 1, 0xDB, 0x04}, {1, 2, 0xB0, 0x04}}},
      // The pictures of the control codes are drawn, never obeyed.
      {"arrow of 1Bh is no ESC", "\xe2\x86\x90[31mX", {{1, 1, 0x1B, 0x07}, {1, 2, '[', 0x07}, {1, 6, 'X', 0x07}}},
      {"note of 0Dh is no CR", "AB\xe2\x99\xaaX", {{1, 3, 0x0D, 0x07}, {1, 4, 'X', 0x07}}},
      {"arrow of 1Ah is no Ctrl-Z", "\xe2\x86\x92X", {{1, 1, 0x1A, 0x07}, {1, 2, 'X', 0x07}}},
      {"a glyph ends a sequence", "\x1b[3\xe2\x96\x88Y", {{1, 1, 0xDB, 0x07}, {1, 2, 'Y', 0x07}}},
      {"a glyph inside a title is part of it", "\x1b]0;\xe2\x96\x88\aY", {{1, 1, 'Y', 0x07}}},
      {"BOM dropped, a mark composed, a mark CP437 has no composition for dropped, wide character one cell",
       "\xef\xbb\xbf" "e\xcc\x81q\xcc\x81\xe4\xb8\xadZ",
       {{1, 1, 0x82, 0x07}, {1, 2, 'q', 0x07}, {1, 3, '?', 0x07}, {1, 4, 'Z', 0x07}}, 1, 5},
      {"broken bytes are each one ?", "A\xe2\x94Q\x80Z",
       {{1, 2, '?', 0x07}, {1, 3, 'Q', 0x07}, {1, 4, '?', 0x07}, {1, 5, 'Z', 0x07}}},
      {"a Ctrl-Z byte still ends the text", "A\x1a\xe2\x96\x88", {{1, 2, ' ', 0x07}}},
      {"a mark composes in the cell's colour", "\x1b[31me\xcc\x81X", {{1, 1, 0x82, 0x04}, {1, 2, 'X', 0x04}}},
      {"a mark composes in the last column before the wrap", std::string(79, 'a') + "e\xcc\x81Z",
       {{1, 80, 0x82, 0x07}, {2, 1, 'Z', 0x07}}},
      {"a mark with no CP437 composition after a glyph is dropped", "\xc3\xa5\xcc\x81", {{1, 1, 0x86, 0x07}}, 1, 2},
      {"a mark after a move composes with nothing", "e\x1b[C\xcc\x81", {{1, 1, 'e', 0x07}}, 1, 3},
      {"nor after a line end", "e\r\n\xcc\x81", {{1, 1, 'e', 0x07}}, 2, 1},
  });
  // A character cut between two writes comes out whole.
  InstallHeadless();
  // The form is set after the install and before the first piece. The first write then holds two
  // bytes of a three-byte character, which must be kept until the 80 arrives to complete it.
  AnsiSetTextForm(true, kColumns);
  ConsoleWrite("\xe2\x94");
  ConsoleWrite("\x80Z");
  EXPECT_EQ(TextCell(1, 1), MakeCell(0xC4, 0x07));
  EXPECT_EQ(TextCell(1, 2), MakeCell('Z', 0x07));
}

// In UTF-8 text a filled column 80 leaves a wrap pending, and the cursor still reports column 80.
// The next character carries it out; CR LF, a move or a backspace cancels it, while a colour
// change does not. A full line followed by CR LF therefore takes one row here, against two in byte
// text, and the last cell of the screen can be filled without scrolling.
TEST(AnsiInterpreter, Utf8TextWrapsWhenTheNextCharacterComes) {
  const std::string full(80, 'a');
  CheckCasesAs(true, kColumns, {
      {"the cursor waits in column 80", full, {{1, 80, 'a', 0x07}, {2, 1, ' ', 0x07}}, 1, 80},
      {"the next character wraps", full + "b", {{2, 1, 'b', 0x07}}, 2, 2},
      {"a full line then CR LF takes one row", full + "\r\nb", {{2, 1, 'b', 0x07}, {3, 1, ' ', 0x07}}},
      {"LF alone", full + "\nb", {{2, 1, 'b', 0x07}, {3, 1, ' ', 0x07}}},
      {"a cursor move forgets the wrap", full + "\x1b[1;5Hb", {{1, 5, 'b', 0x07}, {2, 1, ' ', 0x07}}},
      {"a move back too", full + "\x1b[Db", {{1, 79, 'b', 0x07}}},
      {"BS too", full + "\bb", {{1, 79, 'b', 0x07}}},
      {"colour does not", full + "\x1b[31mb", {{2, 1, 'b', 0x04}}},
      {"a glyph wraps like a letter", full + "\xe2\x96\x88", {{2, 1, 0xDB, 0x07}}},
      {"?7l stays in column 80", "\x1b[?7l" + full + "b", {{1, 80, 'b', 0x07}, {2, 1, ' ', 0x07}}, 1, 80},
      {"the bottom row scrolls only for the next character", "\x1b[25;80HZ", {{25, 80, 'Z', 0x07}}, 25, 80},
      {"then it does", "\x1b[25;80HZY", {{24, 80, 'Z', 0x07}, {25, 1, 'Y', 0x07}}, 25, 2},
  });
}

// Lines wider than the page wrap at their own width; what lies past the
// 80th column is cut.
TEST(AnsiInterpreter, WideLinesWrapAtTheirWidth) {
  // 80 + 52 makes exactly 132 characters, one full line of the wide form; the b part falls past
  // the page.
  const std::string wide = std::string(80, 'a') + std::string(52, 'b');
  // In the moves case column 200 is brought back to 132, and y at 100 leaves the cursor at 101, so
  // 21 to the left is column 80, still on the page. For the tabs, the stops after 80 are 81 and
  // 89; q is drawn at 89, out of sight, and the cursor ends at 90.
  CheckCasesAs(false, 132, {
      {"132 columns then the next row", wide + "c", {{1, 80, 'a', 0x07}, {2, 1, 'c', 0x07}}, 2, 2},
      {"a full wide line then CR LF leaves a row, as DOS did", wide + "\r\nc", {{3, 1, 'c', 0x07}}},
      {"moves reach past the page", "\x1b[1;200Hx\x1b[1;100Hy\x1b[21Dz", {{1, 80, 'z', 0x07}, {2, 1, ' ', 0x07}},
       1, 81},
      {"tab stops past the page", "\x1b[1;80H\t\tq", {{1, 80, ' ', 0x07}}, 1, 90},
      {"erase from past the page", "\x1b[1;90H\x1b[1K", {{1, 1, ' ', 0x07}}},
  });
  CheckCasesAs(true, 132, {
      {"UTF-8 waits at column 132", wide + "\r\nc", {{2, 1, 'c', 0x07}}},
  });
  // A form narrower than the page wraps at its own edge: the forty-first letter goes to row 2, and
  // column 41 of row 1 stays blank.
  CheckCasesAs(false, 40, {
      {"40 columns wrap at 40", std::string(41, 'a'), {{1, 40, 'a', 0x07}, {1, 41, ' ', 0x07}, {2, 1, 'a', 0x07}}},
      {"moves stop at 40", "\x1b[1;70Hx", {{1, 40, 'x', 0x07}}},
  });
  // Reset forgets the form.
  InstallHeadless();
  AnsiSetTextForm(true, 132);
  AnsiReset();
  // Back at 80 columns of byte text, the full line wraps at once and CR LF goes on to row 3. With
  // the UTF-8 form or 132 columns still in force, b would be on row 2.
  ConsoleWrite(std::string(80, 'a') + "\r\nb");
  EXPECT_EQ(TextCell(3, 1), MakeCell('b', 0x07));
}

namespace {

// Start, Feed and Finish in this order; the tests read Height and Cells only after Finish. The
// limit of 10000 rows is far above what the texts here need, so a test about cutting passes its
// own.
AnsiRendering Rendered(const std::string& text, int width = kColumns, int rowsMost = 10000, bool utf8 = false) {
  AnsiRendering rendering;
  StartAnsiRendering(rendering, utf8, width, rowsMost);
  FeedAnsiRendering(rendering, text);
  FinishAnsiRendering(rendering);
  return rendering;
}

// Rows are as long as the rendering is wide, not 80. The position is not checked against the size,
// so a caller has to ask for a cell that exists.
Cell RenderedCell(const AnsiRendering& r, int row, int column) {
  return r.Cells[static_cast<std::size_t>(row - 1) * r.Width + column - 1];
}

std::string RenderedText(const AnsiRendering& r, int row, int column, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>(CellCharacter(RenderedCell(r, row, column + i)));
  return text;
}

// The last line ends in CR LF too, so the cursor is left at the start of the row below, a row on
// which nothing has been written.
std::string Lines(int count) {
  std::string lines;
  for (int i = 1; i <= count; ++i) lines += "L" + std::to_string(i) + "\r\n";
  return lines;
}

}  // namespace

// A rendering is as tall as its text, keeps its top and never scrolls.
TEST(AnsiRendering, GrowsDownAsTheTextGoes) {
  // Far more than a screen holds. The cursor ends on row 337, but since nothing is drawn there the
  // height stays 336.
  const AnsiRendering tall = Rendered(Lines(336));
  EXPECT_EQ(tall.Height, 336);
  EXPECT_FALSE(tall.Cut);
  ASSERT_EQ(tall.Cells.size(), 336u * kColumns);
  EXPECT_EQ(RenderedText(tall, 1, 1, 3), "L1 ");
  EXPECT_EQ(RenderedText(tall, 134, 1, 5), "L134 ");
  EXPECT_EQ(RenderedText(tall, 336, 1, 5), "L336 ");

  // The cursor's rows are the picture's own.
  const AnsiRendering placed = Rendered("\x1b[300;5HX\x1b[99BY");
  // X leaves the cursor in column 6 of row 300, and 99 down is row 399, with no stop at a screen's
  // bottom. The rows skipped on the way must exist as blanks in 0x07.
  EXPECT_EQ(placed.Height, 399);
  EXPECT_EQ(RenderedCell(placed, 300, 5), MakeCell('X', 0x07));
  EXPECT_EQ(RenderedCell(placed, 399, 6), MakeCell('Y', 0x07));
  EXPECT_EQ(RenderedCell(placed, 200, 1), MakeCell(' ', 0x07));
}

TEST(AnsiRendering, HeightIsTheLowestRowWrittenOn) {
  // What counts is cells changed, not where the cursor went: a blank that is typed or erased in a
  // colour makes a row, an erase in the default colour or a bare move does not. Text that leaves
  // no mark still has one row, while no text at all, or a Ctrl-Z at the start, has none.
  const struct {
    const char* Name;
    std::string Text;
    int Height;
  } cases[] = {
      {"empty", "", 0},
      {"nothing before the Ctrl-Z", "\x1a" "ABC", 0},
      {"colours alone are a blank row", "\x1b[31;44m", 1},
      {"line ends alone too", "\r\n\r\n", 1},
      {"one letter", "A", 1},
      {"the last line end adds no row", "A\r\nB\r\n", 2},
      {"empty lines at the end add none", "A\r\n\r\n\r\n", 1},
      {"empty lines between count", "A\r\n\r\n\r\nB", 4},
      {"a blank drawn counts", "A\r\n ", 2},
      {"an erase in a colour counts", "A\r\n\x1b[44m\x1b[K", 2},
      {"an erase in the default colour does not", "A\r\n\x1b[K\x1b[J", 1},
      {"a move does not", "A\x1b[20B", 1},
      {"a full DOS line wraps to a row it never writes", std::string(80, 'a'), 1},
      {"a Ctrl-Z ends it", "A\r\n\x1a" "B\r\nC", 1},
  };
  for (const auto& c : cases) {
    const AnsiRendering r = Rendered(c.Text);
    EXPECT_EQ(r.Height, c.Height) << c.Name;
    // Rows the cursor reached without writing must not be left in Cells, and a height of 0 means
    // no cells at all.
    EXPECT_EQ(r.Cells.size(), static_cast<std::size_t>(c.Height) * kColumns) << c.Name;
  }
}

TEST(AnsiRendering, IsCutBelowItsLastRow) {
  // With a limit of 10 rows the top is kept and the rest dropped, where the console would have
  // scrolled and kept the bottom.
  const AnsiRendering cut = Rendered(Lines(15) + "after", kColumns, 10);
  EXPECT_TRUE(cut.Cut);
  EXPECT_EQ(cut.Height, 10);
  EXPECT_EQ(RenderedText(cut, 1, 1, 3), "L1 ");
  EXPECT_EQ(RenderedText(cut, 10, 1, 4), "L10 ");

  // Reaching the last row is no cut, nor is a move that stops there.
  const AnsiRendering full = Rendered(Lines(9) + "L10\x1b[99B", kColumns, 10);
  EXPECT_FALSE(full.Cut);
  EXPECT_EQ(full.Height, 10);
  // The wrap of the last cell goes below: that is.
  EXPECT_TRUE(Rendered("\x1b[10;80HZ", kColumns, 10).Cut);
}

TEST(AnsiRendering, WrapsAtItsWidthAndKeepsEveryColumn) {
  const AnsiRendering narrow = Rendered(std::string(41, 'a') + "\r\nb", 40);
  EXPECT_EQ(narrow.Width, 40);
  EXPECT_EQ(narrow.Height, 3);
  EXPECT_EQ(RenderedCell(narrow, 2, 1), MakeCell('a', 0x07));
  EXPECT_EQ(RenderedCell(narrow, 3, 1), MakeCell('b', 0x07));

  // Z fills column 132 and the cursor wraps to row 2. Column 200 is then brought back to 132, so Y
  // replaces Z, still in red. Row 2 was reached but not written on, so the height is 1.
  const AnsiRendering wide = Rendered(std::string(131, 'a') + "\x1b[31mZ" + "\x1b[1;200HY", 132);
  EXPECT_EQ(wide.Width, 132);
  EXPECT_EQ(wide.Height, 1);
  EXPECT_EQ(RenderedCell(wide, 1, 100), MakeCell('a', 0x07));
  EXPECT_EQ(RenderedCell(wide, 1, 132), MakeCell('Y', 0x04));

  const AnsiRendering widest = Rendered("\x1b[1;510HW\x1b[44m\x1b[2K", 510);
  EXPECT_EQ(widest.Width, 510);
  EXPECT_EQ(widest.Height, 2);  // the DOS wrap after column 510, and the erase there
  EXPECT_EQ(RenderedCell(widest, 1, 510), MakeCell('W', 0x07));
  EXPECT_EQ(RenderedCell(widest, 2, 510), MakeCell(' ', 0x17));
  EXPECT_EQ(RenderedCell(widest, 2, 1), MakeCell(' ', 0x17));

  // Widths out of range are kept to what a rendering can be.
  EXPECT_EQ(Rendered("A", 0).Width, 1);
  EXPECT_EQ(Rendered("A", 100000).Width, kAnsiColumnsMost);

  // UTF-8 text waits at the last column as on today's terminals.
  const AnsiRendering utf8 = Rendered(std::string(40, 'a') + "\r\n\xe2\x96\x88", 40, 100, true);
  // The forty letters leave the wrap pending, so CR LF takes one row and the block is on row 2; an
  // immediate wrap would make the height 3.
  EXPECT_EQ(utf8.Height, 2);
  EXPECT_EQ(RenderedCell(utf8, 2, 1), MakeCell(0xDB, 0x07));
}

TEST(AnsiRendering, TellsWhetherTheTextAskedForBlinkOrABrightBackground) {
  // Both requests end up as bit 7 of a cell, so the cells alone cannot tell them apart; these two
  // flags do. An extended background counts by the colour it becomes: 48;5;12 is a bright blue,
  // 48;5;4 a dark red or blue that leaves the bit alone.
  const struct {
    const char* Sgr;
    bool Bright, Blink;
  } cases[] = {
      {"0", false, false},
      {"41", false, false},
      {"1;31", false, false},
      {"104", true, false},
      {"100", true, false},
      {"48;5;12", true, false},
      {"48;5;4", false, false},
      {"48;2;255;255;255", true, false},
      {"48;2;0;0;170", false, false},
      {"38;5;104", false, false},
      {"38;5;5", false, false},  // an argument, no blink
      {"5", false, true},
      {"6", false, true},
      {"5;104", true, true},
  };
  for (const auto& c : cases) {
    const AnsiRendering r = Rendered("\x1b[" + std::string(c.Sgr) + "mA");
    EXPECT_EQ(r.AskedBrightBackground, c.Bright) << c.Sgr;
    EXPECT_EQ(r.AskedBlink, c.Blink) << c.Sgr;
  }
  // SGR 6 blinks as 5 does: the PC has one blink.
  EXPECT_EQ(CellAttribute(RenderedCell(Rendered("\x1b[6;31mA"), 1, 1)), 0x84);
}

// Fed in pieces cut anywhere, a rendering is the one of the text whole.
TEST(AnsiRendering, PiecesRenderAsTheWhole) {
  // Each text is read both as UTF-8 and as bytes, so the accents and boxes of the third are also
  // tried as separate glyphs. It ends in a four-byte character, which lets a split leave one, two
  // or three of its bytes waiting.
  const std::string inputs[] = {
      "\x1b[1;31;44mAB\x1b[3;5HC\x1b[s\x1b[2J\x1b[uD" + Lines(30) + "\x1b[20;70H" + std::string(30, 'x'),
      "\x1b]0;title\x1b\\E\x1b[?7l\x1b[1;39HFGH\x1b[?7h\x1b[48;5;12m\x1b[K",
      "Caf" "e\xcc\x81 \xe2\x94\x8c\xe2\x94\x80\xe2\x94\x90\x1b[31m\xe2\x96\x88" + std::string(50, '#') + "\xf0\x9f\xac\x82",
  };
  for (const bool utf8 : {false, true}) {
    for (const std::string& input : inputs) {
      const AnsiRendering whole = Rendered(input, 40, 100, utf8);
      for (std::size_t split = 1; split < input.size(); ++split) {
        AnsiRendering r;
        StartAnsiRendering(r, utf8, 40, 100);
        FeedAnsiRendering(r, std::string_view(input).substr(0, split));
        FeedAnsiRendering(r, std::string_view(input).substr(split));
        FinishAnsiRendering(r);
        EXPECT_EQ(r.Height, whole.Height) << "split at " << split;
        EXPECT_TRUE(r.Cells == whole.Cells) << "split at " << split;
      }
    }
  }
}

// The import's screen scrolls by turning its rows: after any number of
// scrolls it holds what a screen that moved its rows would.
TEST(AnsiRendering, TheImportScreenKeepsItsLastRows) {
  // Since every line ends in CR LF, count lines scroll a 25-row screen count - 24 times: not at
  // all for 24, once for 25, and 26 times for 50, just past one full turn of the rows.
  for (const int count : {24, 25, 26, 50, 51, 1000}) {
    AnsiRendering screen;
    StartAnsiScreen(screen, false, kColumns, 25);
    // Writing at the home position after the scrolls checks that row 1 still means the top row
    // shown, wherever the turning has left it.
    FeedAnsiRendering(screen, "\x1b[44m" + Lines(count) + "\x1b[HTOP");
    FinishAnsiRendering(screen);
    InstallHeadless();
    ConsoleWrite("\x1b[44m" + Lines(count) + "\x1b[HTOP");
    ASSERT_EQ(screen.Height, 25);
    ASSERT_EQ(screen.Cells.size(), 25u * kColumns);
    // Text memory is longer than the rendering; the comparison covers the rendering's 2000 cells,
    // the first 25 rows, and relies on the size asserted above.
    EXPECT_TRUE(std::equal(screen.Cells.begin(), screen.Cells.end(), Screen().TextMemory.begin())) << count;
  }
}

// The runs and whole characters taken in one step draw what a byte at a
// time draws (a piece of one byte never holds a run), on random text rich
// in sequences, marks, BOMs and broken characters.
TEST(AnsiRendering, RunsDrawWhatBytesOneByOneDraw) {
  // Several entries are fragments on purpose: ESC [, 31 and ; may join into a sequence or not, and
  // E2, 80 and FF make broken characters or, by chance, parts of whole ones.
  const std::string pieces[] = {
      "\x1b[", "31", ";", "44m", "\x1b[1;5H", "\x1b[K", "\r\n", "\n", "\t", "\b", "abc", "e", " ",
      "\xc3\xa9", "\xe2\x96\x88", "\xe2\x94\x8c", "\xcc\x81", "\xef\xbb\xbf", "\xf0\x9f\xac\x82", "\xe4\xb8\xad",
      "\xe2\x86\x90", "\xe2", "\x80", "\xff", "\xdb", "\x1b]0;t\a", "\x1b[?7l", "\x1b[?7h", "\x07", "\x1b",
  };
  std::mt19937 random(22);
  for (int run = 0; run < 200; ++run) {
    std::string text;
    const int count = 1 + static_cast<int>(random() % 400);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    for (const bool utf8 : {false, true}) {
      // A narrow picture of 20 columns and at most 50 rows makes wraps frequent and lets longer
      // texts run into the cut, which is compared as well.
      const AnsiRendering whole = Rendered(text, 20, 50, utf8);
      AnsiRendering bytes;
      StartAnsiRendering(bytes, utf8, 20, 50);
      // The view points at the loop's own copy of the byte, which is gone after this turn, so a
      // feed must take in what it needs before it returns.
      for (const char byte : text) FeedAnsiRendering(bytes, std::string_view(&byte, 1));
      FinishAnsiRendering(bytes);
      ASSERT_EQ(bytes.Height, whole.Height) << "run " << run << (utf8 ? " UTF-8" : " CP437");
      ASSERT_TRUE(bytes.Cells == whole.Cells) << "run " << run << (utf8 ? " UTF-8" : " CP437");
      ASSERT_EQ(bytes.Cut, whole.Cut);
    }
  }
}
