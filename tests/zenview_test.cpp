// The viewer run in-process on the headless console: command lines, file
// checks and the drawing, read back from the screen.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/headless_run.h"

namespace {

// The cell a test block holds at row i, column j: the column in the
// character, the row in the low seven attribute bits, blink on odd columns.
Cell PatternCell(int i, int j) {
  const auto character = static_cast<std::uint8_t>(32 + j % 200);
  const auto attribute = static_cast<Attribute>((i & 0x7F) | ((j & 1) << 7));
  return MakeCell(character, attribute);
}

std::string Word(std::uint16_t value) {
  return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

// A block file of the pattern: height, width, then the cells little-endian.
std::string PatternFile(int width, int height) {
  std::string bytes{static_cast<char>(height), static_cast<char>(width)};
  for (int i = 1; i <= height; ++i)
    for (int j = 1; j <= width; ++j) bytes += Word(PatternCell(i, j));
  return bytes;
}

// What the screen shows before the viewer runs, so that any clearing shows.
constexpr std::uint8_t kMarkCharacter = '~';
constexpr Attribute kMarkAttribute = 0x25;

void MarkScreen() {
  for (int row = 1; row <= ScreenRows(); ++row)
    PrintAtDirect(std::string(kColumns, static_cast<char>(kMarkCharacter)), row, 1, kMarkAttribute);
}

ShownCell Shown(Cell cell, bool graphics) {
  const Attribute attribute = CellAttribute(cell);
  return ShownCell{CellCharacter(cell), static_cast<std::uint8_t>(attribute & 15),
                   static_cast<std::uint8_t>((attribute >> 4) & 7), !graphics && (attribute & 0x80) != 0};
}

// A cell nothing was drawn on: the mark, or what a form change left.
ShownCell Untouched(bool cleared, bool graphics) {
  if (!cleared) return Shown(MakeCell(kMarkCharacter, kMarkAttribute), false);
  return graphics ? ShownCell{0, 0, 0, false} : ShownCell{' ', 7, 0, false};
}

// Compares every screen cell with a pattern block of width x height whose
// top-left cell sits at (top, left); drawn false means no cell of it shows.
::testing::AssertionResult ScreenShowsBlock(int top, int left, int width, int height, bool drawn,
                                            bool cleared) {
  const bool graphics = ScreenIsGraphics();
  for (int row = 1; row <= ScreenRows(); ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const int i = row - top + 1;
      const int j = column - left + 1;
      const bool inside = drawn && i >= 1 && i <= height && j >= 1 && j <= width;
      const ShownCell expected = inside ? Shown(PatternCell(i, j), graphics) : Untouched(cleared, graphics);
      const ShownCell actual = ShownCellAt(row, column);
      if (!(actual == expected))
        return ::testing::AssertionFailure()
               << "cell " << row << "," << column << ": shows char " << int(actual.Character) << " fg "
               << int(actual.Foreground) << " bg " << int(actual.Background) << " blink " << actual.Blink
               << ", expected char " << int(expected.Character) << " fg " << int(expected.Foreground)
               << " bg " << int(expected.Background) << " blink " << expected.Blink;
    }
  }
  return ::testing::AssertionSuccess();
}

class ZenviewTest : public ::testing::Test {
 protected:
  // Runs the viewer with the tail on a marked 25-line screen.
  void Run(const std::string& tail, int displayCode = 7) {
    InstallHeadless(displayCode);
    MarkScreen();
    SetCommandTail(tail);
    EndProgram(RunZenview());
  }
  // The same with the arguments one by one, as a shell passes them.
  void RunWith(const std::vector<std::string>& arguments, int displayCode = 7) {
    InstallHeadless(displayCode);
    MarkScreen();
    SetArguments(arguments);
    EndProgram(RunZenview());
  }

  TempDir dir_;
};

constexpr const char* kSyntaxText =
    "Syntax  : ZENView filename [row,col] [mode]\r\n"
    "\r\n"
    "          filename  = Binary screen block file (.BIN extension assumed). \r\n"
    "           row,col  = display location for upper left corner.\r\n"
    "              mode  = /30 - 30 lines per screen, VGA graphics.\r\n"
    "                    = /43 - 43 lines per screen, EGA text.\r\n"
    "                    = /50 - 50 lines per screen, VGA text.\r\n"
    "                    = /60 - 60 lines per screen, VGA graphics.\r\n"
    "\r\n"
    " Defaults: Upper left corner at 1,1, 25 lines per screen\r\n";

// PIC.BIN is a 30 x 5 block in every case.
struct DrawCase {
  const char* Tail;
  int Lines;      // rows of the form left behind
  bool Graphics;  // a graphics form
  bool Cleared;   // a form change cleared the screen
  int Top;        // where the block's top-left cell lands
  int Left;
};

constexpr DrawCase kDrawCases[] = {
    {"PIC", 25, false, false, 1, 1},             // in place, nothing cleared
    {"pic", 25, false, false, 1, 1},             // upper-cased, then found
    {"PIC 5,10 /43", 43, false, true, 5, 10},    // form first, then the position
    {"PIC 5", 25, false, false, 1, 1},           // no comma: position ignored
    {"PIC ,7", 25, false, false, 1, 7},          // an empty half is 0, then 1
    {"PIC 0,0", 25, false, false, 1, 1},         // 0 becomes 1
    {"PIC 2 , 3", 25, false, false, 2, 3},       // blanks inside the numbers skipped
    {"PIC 3,4/50", 50, false, true, 3, 4},       // options need no blank before them
    {"PIC 1,61", 25, false, false, 1, 61},       // cut to 20 columns at the right edge
    {"PIC 1,81", 25, false, false, 1, 81},       // wholly right of the screen
    {"PIC 23,1", 25, false, false, 23, 1},       // cut to 3 rows at the bottom
    {"PIC 26,1", 25, false, false, 26, 1},       // wholly below the screen
    {"PIC 56,1 /60", 60, true, true, 56, 1},     // the bottom of the 60-line form
    {"PIC -2,-3", 25, false, false, -2, -3},     // cut at the top and the left edges
    {"PIC -10,1", 25, false, false, -10, 1},     // wholly above the screen
    {"PIC 1,-40", 25, false, false, 1, -40},     // wholly left of the screen
    {"PIC /43/30", 30, true, true, 1, 1},        // "/30" is tried first
    {"PIC /60 /43", 43, false, true, 1, 1},      // "/43" before "/60"
    {"PIC /25", 25, false, false, 1, 1},         // no known option: nothing changes
    {"PIC 65537,2", 25, false, false, 1, 2},     // 16-bit numbers: 65537 is 1
};

TEST_F(ZenviewTest, DrawsTheBlockWhereTheCommandLineSays) {
  dir_.Write("PIC.BIN", PatternFile(30, 5));
  for (const DrawCase& c : kDrawCases) {
    SCOPED_TRACE(c.Tail);
    Run(c.Tail);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_EQ(HeadlessStdout(), "");
    EXPECT_EQ(ScreenRows(), c.Lines);
    EXPECT_EQ(ScreenIsGraphics(), c.Graphics);
    EXPECT_TRUE(ScreenShowsBlock(c.Top, c.Left, 30, 5, true, c.Cleared));
  }
}

TEST_F(ZenviewTest, FindsALowerCaseFileOnDisk) {
  dir_.Write("pic.bin", PatternFile(30, 5));
  Run("Pic 2,2");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_TRUE(ScreenShowsBlock(2, 2, 30, 5, true, false));
}

// A row keeps its full width as the stride, also where it is cut at column 80.
TEST_F(ZenviewTest, StepsTheFullWidthFromRowToRow) {
  std::string wide = PatternFile(100, 2);
  ASSERT_EQ(wide.size(), 402u);
  dir_.Write("WIDE.BIN", wide);
  Run("WIDE");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_TRUE(ScreenShowsBlock(1, 1, 100, 2, true, false));
  Run("WIDE 1,50");
  EXPECT_TRUE(ScreenShowsBlock(1, 50, 100, 2, true, false));
}

TEST_F(ZenviewTest, TakesTheLargestBlockAndRefusesOneByteMore) {
  const std::string full = PatternFile(80, 60);
  ASSERT_EQ(full.size(), 9602u);
  dir_.Write("FULL.BIN", full);
  dir_.Write("OVER.BIN", full + 'x');
  Run("FULL /60");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_TRUE(ScreenShowsBlock(1, 1, 80, 60, true, true));
  Run("FULL");
  EXPECT_TRUE(ScreenShowsBlock(1, 1, 80, 60, true, false));
  Run("OVER /60");
  EXPECT_EQ(HeadlessExitCode(), 1);
  EXPECT_EQ(HeadlessStdout(), "ERROR! Invalid file format.\r\n");
  // The form was set before the file was looked at, and stays.
  EXPECT_EQ(ScreenRows(), 60);
}

struct FailCase {
  std::string Tail;
  int ExitCode;
  const char* Stdout;
};

TEST_F(ZenviewTest, EndsWithTheRightTextAndCode) {
  dir_.Write("EMPTY.BIN", "");
  dir_.Write("ONE.BIN", "\x05");
  dir_.Write("NOHEIGHT.BIN", std::string("\x00\x05", 2) + std::string(10, 'x'));
  dir_.Write("NEGWIDTH.BIN", std::string("\x01\x80", 2) + std::string(256, 'x'));
  dir_.Write("ODD.BIN", PatternFile(2, 1) + "z");
  dir_.Write("LOCKED.BIN", PatternFile(3, 3));

  const FailCase kCases[] = {
      {"EMPTY", 1, "ERROR! Error reading file.\r\n"},       // reading zero bytes fails
      {"ONE", 1, "ERROR! Invalid file format.\r\n"},        // width 0
      {"NOHEIGHT", 1, "ERROR! Invalid file format.\r\n"},   // height 0
      {"NEGWIDTH", 1, "ERROR! Invalid file format.\r\n"},   // width byte 0x80: negative header
      {"LOCK?D", 1, "ERROR! Error reading file.\r\n"},      // a wildcard is found but not opened
      {"NOPE", 0, ""},                                      // missing: silent
      {"NOPE 3,3 /43", 0, ""},                              // missing after a form change
      {"NODIR\\PIC", 0, ""},                                // missing directory: silent too
      {"/43", 0, ""},                                       // looks for ".BIN", finds none
      {"ODD", 0, ""},                                       // the odd last byte is ignored
      {std::string(90, 'N'), 0, ""},                        // too long a name exists nowhere
  };
  for (const FailCase& c : kCases) {
    SCOPED_TRACE(c.Tail);
    Run(c.Tail);
    EXPECT_EQ(HeadlessExitCode(), c.ExitCode);
    EXPECT_EQ(HeadlessStdout(), c.Stdout);
  }
}

TEST_F(ZenviewTest, FailuresLeaveTheScreenAsItWas) {
  dir_.Write("EMPTY.BIN", "");
  for (const char* tail : {"EMPTY", "NOPE", "EMPTY 5,5"}) {
    SCOPED_TRACE(tail);
    Run(tail);
    EXPECT_TRUE(ScreenShowsBlock(1, 1, 0, 0, false, false));
  }
  Run("EMPTY /43");
  EXPECT_EQ(ScreenRows(), 43);
  EXPECT_TRUE(ScreenShowsBlock(1, 1, 0, 0, false, true));
}

TEST_F(ZenviewTest, EmptyCommandLineClearsAndPrintsTheSyntax) {
  for (const char* tail : {"", "  \t "}) {
    SCOPED_TRACE(testing::PrintToString(tail));
    Run(tail);
    EXPECT_EQ(HeadlessExitCode(), 1);
    EXPECT_EQ(HeadlessStdout(), kSyntaxText);
    EXPECT_TRUE(ScreenShowsBlock(1, 1, 0, 0, false, true));
  }
}

// Only the two monochrome-adapter codes are refused, before anything else.
TEST_F(ZenviewTest, RefusesOnlyAMonochromeAdapter) {
  dir_.Write("PIC.BIN", PatternFile(30, 5));
  for (int code : {1, 2}) {
    for (const char* tail : {"", "PIC", "PIC /43"}) {
      SCOPED_TRACE(std::to_string(code) + " " + tail);
      Run(tail, code);
      EXPECT_EQ(HeadlessExitCode(), 1);
      EXPECT_EQ(HeadlessStdout(), "ERROR! Color monitor required.\r\n");
      EXPECT_EQ(ScreenRows(), 25);
      EXPECT_TRUE(ScreenShowsBlock(1, 1, 0, 0, false, false));
    }
  }
  for (int code : {3, 4, 5, 6, 8, 9, 10, 11}) {
    SCOPED_TRACE(code);
    Run("PIC", code);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_TRUE(ScreenShowsBlock(1, 1, 30, 5, true, false));
  }
}

// A form the adapter cannot show changes nothing; the rows it would have had
// are not on the screen, and nothing lands in the text memory beyond it.
TEST_F(ZenviewTest, DrawsOnlyWhatARefusedFormLeavesOnTheScreen) {
  dir_.Write("PIC.BIN", PatternFile(30, 5));
  Run("PIC 24,1 /50", 3);
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_EQ(ScreenRows(), 25);
  EXPECT_TRUE(ScreenShowsBlock(24, 1, 30, 5, true, false));
  for (int index = 25 * kColumns; index < kTextMemoryCells; ++index)
    ASSERT_EQ(Screen().TextMemory[index], MakeCell(' ', kAttrNormal)) << "text memory cell " << index;
}

// Arguments as the shell splits them: "/" separates directories, options
// stand alone or glued to the name or the position.
TEST_F(ZenviewTest, SlashesAreDirectoriesUnlessTheyAreOptions) {
  dir_.Write("SUB.BIN", PatternFile(3, 3));
  std::filesystem::create_directories(dir_.Path() + "/sub dir/pic");
  dir_.Write("sub dir/pic.bin", PatternFile(30, 5));
  dir_.Write("pic.bin", PatternFile(30, 5));
  dir_.Write("sub dir/pic/43.bin", PatternFile(30, 5));
  dir_.Write("noext", PatternFile(30, 5));
  dir_.Write("NOEXT.BIN", PatternFile(3, 3));
  struct Case {
    std::vector<std::string> Arguments;
    int Lines;
    int Top, Left;
  };
  const Case kCases[] = {
      {{"sub dir/pic"}, 25, 1, 1},
      {{"SUB DIR/PIC.BIN", "3,5"}, 25, 3, 5},
      {{dir_.Path() + "/sub dir/pic.bin", "3,5"}, 25, 3, 5},
      {{"./sub dir/pic"}, 25, 1, 1},                 // a "." in a directory does not count
      {{"sub dir\\pic"}, 25, 1, 1},                 // backslashes still work
      {{"pic/43", "2,2"}, 43, 2, 2},
      {{"sub dir/pic/43"}, 25, 1, 1},                // options only right after the first "/"
      {{"sub dir/pic", "2,2/50/43"}, 43, 2, 2},
      {{"/50", "sub dir/pic", "4,", "6"}, 50, 4, 6},
      {{"noext."}, 25, 1, 1},                        // a final "." means no extension
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.Arguments));
    RunWith(c.Arguments);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_EQ(HeadlessStdout(), "");
    EXPECT_EQ(ScreenRows(), c.Lines);
    EXPECT_TRUE(ScreenShowsBlock(c.Top, c.Left, 30, 5, true, c.Lines != 25));
  }
}

TEST_F(ZenviewTest, ReadViewerArgumentsSplitsNamePositionAndOptions) {
  const ViewerCommand command = ReadViewerArguments({"/30", "my pic/43", "3,", "4/60", "--version"});
  EXPECT_EQ(command.Name, "my pic");
  EXPECT_EQ(command.Position, "3, 4");
  EXPECT_EQ(command.Options, "/30/43/60");
  EXPECT_EQ(command.Info, InfoRequest::Version);
}

// Asked for, the syntax text is an answer: exit code 0 and the screen kept.
TEST_F(ZenviewTest, HelpAndVersionAnswerOnAnyDisplay) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Stdout;
  };
  // The help is the syntax text, then the export options.
  const std::string help = kSyntaxText + std::string("\r\nExport  : ZENView --ansi");
  const Case kCases[] = {
      {{"--help"}, help},
      {{"-h"}, help},
      {{"PIC", "3,3", "/43", "--help"}, help},
      {{"--ansi", "PIC", "--help"}, help},
      {{"--version"}, "zenview " ZEN_VERSION "\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.Arguments));
    RunWith(c.Arguments);
    EXPECT_EQ(HeadlessExitCode(), 0);
    // The help's export lines are checked with the exports.
    EXPECT_EQ(c.Stdout == help ? HeadlessStdout().substr(0, help.size()) : HeadlessStdout(), c.Stdout);
    EXPECT_TRUE(ScreenShowsBlock(1, 1, 0, 0, false, false));
    // A monochrome display (or none: a pipe, a package check) gets the answer too.
    RunWith(c.Arguments, 2);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_EQ(c.Stdout == help ? HeadlessStdout().substr(0, help.size()) : HeadlessStdout(), c.Stdout);
  }
  RunWith({"PIC"}, 2);
  EXPECT_EQ(HeadlessExitCode(), 1);
  EXPECT_EQ(HeadlessStdout(), "ERROR! Color monitor required.\r\n");
}

// Viewing only reads: a file nobody may write is shown.
TEST_F(ZenviewTest, AReadOnlyFileIsShown) {
  chmod(dir_.Write("LOCKED.BIN", PatternFile(30, 5)).c_str(), 0444);
  Run("locked 2,3");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_TRUE(ScreenShowsBlock(2, 3, 30, 5, true, false));
}

TEST_F(ZenviewTest, DotInADirectoryKeepsTheNameAsWritten) {
  std::filesystem::create_directory(dir_.Path() + "/D.X");
  dir_.Write("D.X/PIC", PatternFile(30, 5));
  dir_.Write("D.X/PIC.BIN", PatternFile(3, 3));
  Run("D.X\\PIC 2,2");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_TRUE(ScreenShowsBlock(2, 2, 30, 5, true, false));
}

TEST_F(ZenviewTest, GraphicsFormsDropTheBlinkBit) {
  const std::string cells = Word(MakeCell('A', 0x8C)) + Word(MakeCell('B', 0xFC)) + Word(MakeCell('C', 0x1E));
  dir_.Write("RED.BIN", std::string("\x01\x03", 2) + cells);
  for (const char* tail : {"RED /30", "RED /60"}) {
    SCOPED_TRACE(tail);
    Run(tail);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_EQ(ShownCellAt(1, 1), (ShownCell{'A', 12, 0, false}));   // bright red on black
    EXPECT_EQ(ShownCellAt(1, 2), (ShownCell{'B', 12, 7, false}));   // background 7, not 15
    EXPECT_EQ(ShownCellAt(1, 3), (ShownCell{'C', 14, 1, false}));
  }
  Run("RED");
  EXPECT_EQ(ShownCellAt(1, 1), (ShownCell{'A', 12, 0, true}));      // text: attribute unchanged
  EXPECT_EQ(ShownCellAt(1, 2), (ShownCell{'B', 12, 7, true}));
}

// A header that claims more cells than the file holds never reaches past the data.
TEST_F(ZenviewTest, ShortFileShowsOnlyWhatItHolds) {
  dir_.Write("SHORT.BIN", PatternFile(30, 5).substr(0, 2 + 2 * 40));
  Run("SHORT");
  EXPECT_EQ(HeadlessExitCode(), 0);
  EXPECT_EQ(ShownCellAt(1, 30), Shown(PatternCell(1, 30), false));
  EXPECT_EQ(ShownCellAt(2, 10), Shown(PatternCell(2, 10), false));
  EXPECT_EQ(ShownCellAt(2, 11), (ShownCell{0, 0, 0, false}));
  EXPECT_EQ(ShownCellAt(5, 30), (ShownCell{0, 0, 0, false}));
}

TEST(DrawBlock, ExtremePositionsAndSizesDrawOnlyOnTheScreen) {
  ScreenBlock block;
  block.Words.assign(1 + 30 * 5, MakeCell('#', 0x1F));
  struct Case {
    int Row, Column, Height, Width;
  } cases[] = {
      {INT_MIN, INT_MIN, 5, 30}, {INT_MAX, INT_MAX, 5, 30}, {1, INT_MAX, 5, 30},
      {INT_MIN, 1, 5, 30},       {1, 1, INT_MAX, INT_MAX},  {1, 1, -5, 30},
      {1, 1, 5, 0},
  };
  for (const Case& c : cases) {
    InstallHeadless();
    DrawBlock(block, c.Row, c.Column, c.Height, c.Width, 25, true);
    DrawBlock(block, c.Row, c.Column, c.Height, c.Width, 60, false);
    for (int index = 25 * kColumns; index < kTextMemoryCells; ++index)
      ASSERT_EQ(Screen().TextMemory[index], MakeCell(' ', kAttrNormal));
  }
  // A size larger than the block's cells stops where the cells end.
  InstallHeadless();
  DrawBlock(block, 1, 1, 25, 80, 25, true);
  EXPECT_EQ(ScreenRowText(1), std::string(80, '#'));
  EXPECT_EQ(ScreenRowText(2, 1, 70), std::string(70, '#'));
  EXPECT_EQ(ScreenRowText(2, 71, 80), std::string(10, ' '));
}

}  // namespace
