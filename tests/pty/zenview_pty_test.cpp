// The real viewer in a terminal: it draws over what the terminal shows,
// leaves the cursor and the rest of the screen alone, and its texts and exit
// codes reach a script; without a terminal it refuses.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "pty/support/block_file.h"
#include "pty/support/editor_session.h"
#include "pty/support/no_terminal_run.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

// VGA colours as the terminal shows them in 24-bit colour.
constexpr std::uint32_t kBlue = 0x0000AA;
constexpr std::uint32_t kLightGrey = 0xAAAAAA;
constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kLightRed = 0xFF5555;
constexpr std::uint32_t kYellow = 0xFFFF55;

// PIC.BIN: three rows of six, yellow on blue, with a box-drawing line in the
// middle row and a blinking light-red cell at its end.
std::string PictureFile() {
  return BlockFile(3, 6,
                   BlockCells("ABCDEF", 0x1E) +
                       BlockCells({{0xC4, 0x1E}, {0xC4, 0x1E}, {0xC2, 0x1E}, {0xC4, 0x1E}, {0xC4, 0x1E}, {'!', 0x8C}}) +
                       BlockCells("GHIJKL", 0x1E));
}

// What the terminal showed on a row before the viewer ran: all but the last
// column, so that nothing wraps.
std::string EarlierRow(int row, int columns = 80) {
  std::string line = "earlier " + std::to_string(row) + " ";
  line.resize(static_cast<std::size_t>(columns - 1), '.');
  return line;
}

// Every row of the terminal holds text of its own, the cursor sits at (20, 5).
std::string FilledScreen(int rows, int columns) {
  std::string bytes;
  for (int row = 1; row <= rows; ++row) bytes += "\x1b[" + std::to_string(row) + ";1H" + EarlierRow(row, columns);
  return bytes + "\x1b[20;5H";
}

class ZenviewPty : public ::testing::Test {
 protected:
  std::unique_ptr<PtySession> Start(const std::vector<std::string>& args, int rows = 25, int columns = 80,
                                    const std::string& term = "xterm-256color") {
    PtySession::Options options = OptionsIn(dir_, rows, columns);
    options.Term = term;
    options.ColorTerm = "truecolor";
    options.Preamble = FilledScreen(rows, columns);
    return std::make_unique<PtySession>(ZENVIEW_BIN, args, options);
  }

  ScratchDir dir_;
};

TEST_F(ZenviewPty, DrawsInPlaceAndLeavesTheRestAndTheCursorAlone) {
  dir_.Write("pic.bin", PictureFile());
  auto view = Start({"PIC", "3,10"});
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();

  EXPECT_EQ(view->RowTextFrom(3, 10).substr(0, 6), "ABCDEF");
  EXPECT_EQ(view->RowTextFrom(4, 10).substr(0, 16), "\u2500\u2500\u252C\u2500\u2500!");
  EXPECT_EQ(view->RowTextFrom(5, 10).substr(0, 6), "GHIJKL");
  const PtyCell letter = view->CellAt(3, 10);
  EXPECT_EQ(letter.Foreground, kYellow);
  EXPECT_EQ(letter.Background, kBlue);
  EXPECT_FALSE(letter.Blink);
  const PtyCell blinking = view->CellAt(4, 15);
  EXPECT_EQ(blinking.Foreground, kLightRed);
  EXPECT_EQ(blinking.Background, kBlack);
  EXPECT_TRUE(blinking.Blink);

  // Around the block the earlier text survives, to the cell.
  for (int row : {1, 2, 6, 20, 25}) EXPECT_EQ(view->TrimmedRowText(row), EarlierRow(row)) << "row " << row;
  for (int row = 3; row <= 5; ++row) {
    EXPECT_EQ(view->RowText(row).substr(0, 9), EarlierRow(row).substr(0, 9)) << "row " << row;
    EXPECT_EQ(view->RowTextFrom(row, 16), EarlierRow(row).substr(15) + " ") << "row " << row;
  }
  EXPECT_EQ(view->CursorRow(), 20);
  EXPECT_EQ(view->CursorColumn(), 5);
  EXPECT_TRUE(view->CursorVisible());
  EXPECT_FALSE(view->AltScreen());
  EXPECT_TRUE(view->Cooked());
}

TEST_F(ZenviewPty, ModeOptionClearsTheScreenFirst) {
  dir_.Write("PIC.BIN", PictureFile());
  auto view = Start({"PIC", "5,10", "/43"}, 43);
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  EXPECT_EQ(view->RowTextFrom(5, 10).substr(0, 6), "ABCDEF");
  for (int row : {1, 4, 8, 20, 43}) EXPECT_EQ(view->TrimmedRowText(row), "") << "row " << row;
  EXPECT_EQ(view->TrimmedRowText(5), std::string(9, ' ') + "ABCDEF");
  EXPECT_FALSE(view->AltScreen());
}

TEST_F(ZenviewPty, GraphicsFormShowsBlinkingCellsSteady) {
  dir_.Write("PIC.BIN", PictureFile());
  auto view = Start({"PIC", "/30"}, 30);
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  const PtyCell cell = view->CellAt(2, 6);
  EXPECT_EQ(cell.Character, U'!');
  EXPECT_EQ(cell.Foreground, kLightRed);
  EXPECT_EQ(cell.Background, kBlack);
  EXPECT_FALSE(cell.Blink);
}

// A terminal smaller than the screen form shows what fits and nothing more.
TEST_F(ZenviewPty, CellsBeyondTheTerminalAreNotDrawn) {
  dir_.Write("PIC.BIN", PictureFile());
  auto view = Start({"PIC", "19,58"}, 20, 60);
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  EXPECT_EQ(view->RowTextFrom(19, 58), "ABC");
  EXPECT_EQ(view->RowTextFrom(20, 58), "\u2500\u2500\u252C");
  EXPECT_EQ(view->TrimmedRowText(1), EarlierRow(1, 60));
  EXPECT_EQ(view->TrimmedRowText(18), EarlierRow(18, 60));
  EXPECT_EQ(view->RowText(19).substr(0, 57), EarlierRow(19, 60).substr(0, 57));
  EXPECT_TRUE(view->Scrollback().empty());
}

// Control codes in a block file are CP437 glyphs: none of them reaches the
// terminal as a control character.
TEST_F(ZenviewPty, ControlCodesInTheFileShowAsGlyphs) {
  std::string controls;
  for (int code = 0; code < 32; ++code) controls += static_cast<char>(code);
  dir_.Write("CTRL.BIN", BlockFile(1, 34, BlockCells(controls + "\x7F\x9B", 0x07)));
  auto view = Start({"CTRL", "2,1"});
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  const char32_t expected[34] = {U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660',
                                 U'\u2022', U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A',
                                 U'\u266B', U'\u263C', U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6',
                                 U'\u00A7', U'\u25AC', U'\u21A8', U'\u2191', U'\u2193', U'\u2192', U'\u2190',
                                 U'\u221F', U'\u2194', U'\u25B2', U'\u25BC', U'\u2302', U'\u00A2'};
  for (int column = 1; column <= 34; ++column)
    EXPECT_EQ(view->CellAt(2, column).Character, expected[column - 1]) << "column " << column;
  EXPECT_EQ(view->RowTextFrom(2, 35), EarlierRow(2).substr(34) + " ");
  EXPECT_EQ(view->TrimmedRowText(3), EarlierRow(3));
  EXPECT_EQ(view->CursorRow(), 20);
  EXPECT_EQ(view->CursorColumn(), 5);
  EXPECT_EQ(view->Bells(), 0);
}

// The brightest cell there is, character 255 in attribute 255, is a cell
// like any other: no cell value may pass for "never written".
TEST_F(ZenviewPty, DrawsEveryCellValue) {
  dir_.Write("PIC.BIN", BlockFile(1, 3, BlockCells({{'A', 0x1E}, {0xFF, 0xFF}, {'B', 0x1E}})));
  auto view = Start({"PIC"});
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  EXPECT_EQ(view->RowText(1).substr(0, 3), "A B");
  // A blank shows neither foreground nor blink; its background proves it was drawn.
  EXPECT_EQ(view->CellAt(1, 2).Background, kLightGrey);
}

TEST_F(ZenviewPty, EmptyCommandLineClearsAndShowsTheSyntax) {
  auto view = Start({});
  ASSERT_EQ(view->WaitExit(), 1) << view->ScreenText();
  const char* const lines[] = {
      "Syntax  : ZENView filename [row,col] [mode]",
      "",
      "          filename  = Binary screen block file (.BIN extension assumed).",
      "           row,col  = display location for upper left corner.",
      "              mode  = /30 - 30 lines per screen, VGA graphics.",
      "                    = /43 - 43 lines per screen, EGA text.",
      "                    = /50 - 50 lines per screen, VGA text.",
      "                    = /60 - 60 lines per screen, VGA graphics.",
      "",
      " Defaults: Upper left corner at 1,1, 25 lines per screen",
  };
  for (int row = 1; row <= 10; ++row) EXPECT_EQ(view->TrimmedRowText(row), lines[row - 1]) << "row " << row;
  for (int row = 11; row <= 25; ++row) EXPECT_EQ(view->TrimmedRowText(row), "") << "row " << row;
  EXPECT_NE(view->RawOutput().find("(.BIN extension assumed). \r"), std::string::npos);
  EXPECT_EQ(view->CursorRow(), 11);
  EXPECT_EQ(view->CursorColumn(), 1);
}

struct ExitCase {
  std::vector<std::string> Args;
  int ExitCode;
  const char* Text;  // on the cursor's row, 20; empty: the row is untouched
};

TEST_F(ZenviewPty, ErrorTextsAppearAtTheCursorWithTheirExitCodes) {
  dir_.Write("EMPTY.BIN", "");
  dir_.Write("ONE.BIN", "x");
  dir_.Write("BIG.BIN", std::string(9603, '\x01'));
  const ExitCase cases[] = {
      {{"EMPTY"}, 1, "ERROR! Error reading file."},
      {{"ONE"}, 1, "ERROR! Invalid file format."},
      {{"BIG", "2,2"}, 1, "ERROR! Invalid file format."},
      {{"MISSING"}, 0, ""},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.Args[0]);
    auto view = Start(c.Args);
    ASSERT_EQ(view->WaitExit(), c.ExitCode) << view->ScreenText();
    const std::string text = c.Text;
    if (text.empty()) {
      EXPECT_EQ(view->TrimmedRowText(20), EarlierRow(20));
      EXPECT_EQ(view->CursorRow(), 20);
      EXPECT_EQ(view->CursorColumn(), 5);
    } else {
      // The line is written where the cursor was, over the earlier text.
      EXPECT_EQ(view->RowTextFrom(20, 5).substr(0, text.size()), text);
      EXPECT_EQ(view->RowText(20).substr(0, 4), EarlierRow(20).substr(0, 4));
      EXPECT_EQ(view->CursorRow(), 21);
    }
    for (int row : {1, 10, 19}) EXPECT_EQ(view->TrimmedRowText(row), EarlierRow(row)) << "row " << row;
  }
}

// The shell's words reach the viewer as they are: an absolute path with a
// blank in a directory, and a mode glued to the position.
TEST_F(ZenviewPty, PathsAsTheShellPassesThem) {
  std::filesystem::create_directory(dir_.Path() + "/my pics");
  dir_.Write("my pics/box.bin", PictureFile());
  auto view = Start({dir_.Path() + "/my pics/box", "3,10"});
  ASSERT_EQ(view->WaitExit(), 0) << view->ScreenText();
  EXPECT_EQ(view->RowTextFrom(3, 10).substr(0, 6), "ABCDEF");
  EXPECT_EQ(view->TrimmedRowText(20), EarlierRow(20));
}

TEST_F(ZenviewPty, HelpAndVersionPrintAtTheCursorAndEndWithZero) {
  auto help = Start({"--help"});
  ASSERT_EQ(help->WaitExit(), 0) << help->ScreenText();
  // Ten lines of syntax and ten of export options from the cursor on row 20
  // scroll the earlier rows up by fifteen.
  EXPECT_EQ(help->TrimmedRowText(1), EarlierRow(16)) << "the screen is not cleared";
  EXPECT_NE(help->ScreenText().find("Syntax  : ZENView filename [row,col] [mode]"), std::string::npos)
      << help->ScreenText();
  auto version = Start({"--version"});
  ASSERT_EQ(version->WaitExit(), 0) << version->ScreenText();
  EXPECT_EQ(version->RowTextFrom(20, 5).substr(0, 8), "zenview ");
}

TEST_F(ZenviewPty, WithoutATerminalItRefusesEvenAnEmptyCommandLine) {
  dir_.Write("PIC.BIN", PictureFile());
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"PIC"}, std::vector<std::string>{}, std::vector<std::string>{"PIC", "/43"}}) {
    SCOPED_TRACE(args.size());
    const NoTerminalRun run = RunWithoutTerminal(ZENVIEW_BIN, args, dir_.Path());
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_EQ(run.Stdout, "ERROR! Color monitor required.\r\n");
  }
}

TEST_F(ZenviewPty, ATerminalWithoutColoursIsRefused) {
  dir_.Write("PIC.BIN", PictureFile());
  for (const char* term : {"dumb", ""}) {
    SCOPED_TRACE(term);
    auto view = Start({"PIC", "3,10"}, 25, 80, term);
    ASSERT_EQ(view->WaitExit(), 1) << view->ScreenText();
    EXPECT_EQ(view->RowTextFrom(20, 5).substr(0, 30), "ERROR! Color monitor required.");
    EXPECT_EQ(view->TrimmedRowText(3), EarlierRow(3));
  }
}

}  // namespace
