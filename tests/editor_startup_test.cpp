// Start-up, the command line, the exit sequence and the recovery save, run as
// the whole program on the headless console.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Each test runs the whole editor on the headless console, started with a command tail, an
// argument list or a display code, and checks what it leaves: state, screen, stdout, exit code or
// files. The script of keys, probes and hangups is queued first, because a run plays it through
// and returns only when the program has ended. Probes look at the screen in mid-run, since the
// exit sequence puts back a 25-line text screen. The page and the other state are read afterwards
// from the fixture's editor state, which outlives the run. The recovery tests build on the same
// fixture and compare saved bytes with that page.
const char kSyntaxText[] =
    "SYNTAX: ZENTILE [filename] [option]\r\n"
    "\r\n"
    "        filename = File to edit (.BIN extension assumed).\r\n"
    "        option   = /A  - Import ASCII data from filename\r\n"
    "                   /N  - Import ANSI data from filename (text modes only).\r\n"
    "                   /30 - 30 line VGA graphics mode\r\n"
    "                   /43 - 43 line text mode\r\n"
    "                   /50 - 50 line text mode\r\n"
    "                   /60 - 60 line VGA graphics mode\r\n"
    "Defaults are Binary screen image, 25 lines per screen (text mode).\r\n";

// Written out in plain here, so the banner tests compare the program's unscrambled text with a
// copy that does not come from the program.
const char kBanner[] = "ZENTILE 1.0 - screen block editor for 80-column text screens";

// A block file: height byte, width byte, then character and attribute pairs.
std::string BlockFile(int width, int height, char character, std::uint8_t attribute) {
  // Height comes before width, the reverse of the parameter order. Each is one byte, so neither
  // may exceed 255. A block 3 wide and 25 high gives the bytes 25 and 3, then 75 pairs: 152 bytes
  // in all.
  std::string bytes = {static_cast<char>(height), static_cast<char>(width)};
  for (int i = 0; i < width * height; ++i) {
    bytes += character;
    bytes += static_cast<char>(attribute);
  }
  return bytes;
}

// Fixture for runs of the whole program. Queue the script before calling Run or RunWith, as
// nothing can be added from the test body once they have started. A run that answers and ends
// before the editor opens, such as one for the syntax text, needs no keys.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallHeadless(); }
  void Keys(std::initializer_list<KeyCode> keys) {
    for (KeyCode key : keys) HeadlessPushKey(key);
  }
  // The exit code is left to the caller, since a refused display rightly ends with 1. The script
  // check catches a run that wanted more input than was queued, for instance when F10 y is
  // missing.
  void Run(const std::string& tail) {
    SetCommandTail(tail);
    s = std::make_unique<EditorState>();
    EndProgram(RunZentile(*s));
    EXPECT_FALSE(HeadlessScriptExhausted()) << "tail \"" << tail << "\"";
  }
  // Same run as above, but the words arrive already split, so a blank inside one stays part of the
  // name instead of ending it.
  void RunWith(const std::vector<std::string>& arguments) {
    SetArguments(arguments);
    s = std::make_unique<EditorState>();
    EndProgram(RunZentile(*s));
    EXPECT_FALSE(HeadlessScriptExhausted()) << ::testing::PrintToString(arguments);
  }

  TempDir dir;
  // Made anew by each run and kept after it, so tests can read the page once the program has
  // ended. Probes that capture the fixture see the state of the run in progress.
  std::unique_ptr<EditorState> s;
};

// --- The command tail ----------------------------------------------------

struct TailCase {
  // The text after the program name as one string, blanks included, so the cases also cover how it
  // is split.
  const char* Tail;
  const char* FileName;
  StartMode Mode;
  int Lines;
  // True for the 30 and 60 line forms, which are graphics modes; the 25, 43 and 50 line forms are
  // text modes.
  bool Graphics;
};

// After an import the name offered is the text file's with ".bin" or ".BIN".
const TailCase kTailCases[] = {
    {"", "", StartMode::Load, 25, false},
    {"pic", "pic.bin", StartMode::Load, 25, false},          // the case typed, the extension too
    {"PIC", "PIC.BIN", StartMode::Load, 25, false},
    {"Pic", "Pic.bin", StartMode::Load, 25, false},
    {"  \tpic", "pic.bin", StartMode::Load, 25, false},      // leading blanks and tabs go
    {"pic   ", "pic.bin", StartMode::Load, 25, false},       // so do trailing blanks
    {"pic.txt /a", "pic.bin", StartMode::ImportAscii, 25, false},
    {"pic /n /a", "pic.bin", StartMode::ImportAnsi, 25, false},  // /N wins
    {"pic/a/n", "pic.bin", StartMode::ImportAnsi, 25, false},
    {"pic /N /30", "pic.bin", StartMode::ImportAnsi, 30, true},
    {"/43", ".BIN", StartMode::Load, 43, false},
    {"pic /60/30", "pic.bin", StartMode::Load, 30, true},   // /30 is tested first
    {"pic /50 /43", "pic.bin", StartMode::Load, 43, false},
    {"pic /50", "pic.bin", StartMode::Load, 50, false},
    {"pic /60", "pic.bin", StartMode::Load, 60, true},
    {"pic /x", "pic /x.bin", StartMode::Load, 25, false},   // no known option: a word of the name
    {"pic.bin/43/a", "pic.bin", StartMode::ImportAscii, 43, false},
    {"c:\\art.old\\pic", "c:\\art.old\\pic", StartMode::Load, 25, false},  // backslashes: a "." anywhere counts
    {"two words", "two words.bin", StartMode::Load, 25, false},
    {"pic  /a", "pic.bin", StartMode::ImportAscii, 25, false},
    // Slashes: options alone, options glued to a name, or directories.
    {"/50/43", ".BIN", StartMode::Load, 43, false},
    {"pic/50", "pic.bin", StartMode::Load, 50, false},
    {"PIC/a/30", "PIC.BIN", StartMode::ImportAscii, 30, true},
    {"art/logo.bin", "art/logo.bin", StartMode::Load, 25, false},
    {"/home/me/logo", "/home/me/logo.bin", StartMode::Load, 25, false},
    {"./pic", "./pic.bin", StartMode::Load, 25, false},     // a "." in a directory does not count
    {"my.d/pic /43", "my.d/pic.bin", StartMode::Load, 43, false},
    {"pic/43x", "pic/43x.bin", StartMode::Load, 25, false},  // "/43x" is no option
    {"dir\\pic/a", "dir\\pic.bin", StartMode::ImportAscii, 25, false},
    // A final "." means no extension.
    {"noext.", "noext", StartMode::Load, 25, false},
    {"art/noext.", "art/noext", StartMode::Load, 25, false},
    {"..", "..", StartMode::Load, 25, false},
    // Imports offer the name with ".bin" or ".BIN" for the first save.
    {"ART.ANS /N", "ART.BIN", StartMode::ImportAnsi, 25, false},
    {"notes.txt /a", "notes.bin", StartMode::ImportAscii, 25, false},
    {"my.d/notes /a", "my.d/notes.bin", StartMode::ImportAscii, 25, false},
    {".hidden /a", ".hidden.bin", StartMode::ImportAscii, 25, false},
};

TEST_F(StartupTest, CommandTailsChooseNameModeAndForm) {
  for (const TailCase& c : kTailCases) {
    // Each case gets a fresh console, so the stdout and exit code checked below belong to this
    // tail alone.
    InstallHeadless();
    int rows = 0;
    bool graphics = false;
    // The form has to be noted while the editor is open: after the quit the screen is back to 25
    // text lines, and a check of /43 made then would read 25.
    HeadlessPushProbe([&] {
      rows = ScreenRows();
      graphics = ScreenIsGraphics();
    });
    Keys({kKeyF10, 'y'});
    Run(c.Tail);
    EXPECT_EQ(s->FileName, c.FileName) << c.Tail;
    EXPECT_EQ(s->StartMode, c.Mode) << c.Tail;
    EXPECT_EQ(s->Geometry.LineCount, c.Lines) << c.Tail;
    EXPECT_EQ(s->GraphicsMode, c.Graphics) << c.Tail;
    // The status line is shown at start-up and covers the bottom row, so the cursor's last row is
    // one less than the form: 24 of 25, or 59 of 60.
    EXPECT_EQ(s->LastRow, c.Lines - 1) << c.Tail;
    EXPECT_EQ(rows, c.Lines) << c.Tail;
    EXPECT_EQ(graphics, c.Graphics) << c.Tail;
    EXPECT_EQ(HeadlessExitCode(), 0) << c.Tail;
    EXPECT_EQ(HeadlessStdout(), "") << c.Tail;
  }
}

// Words as the shell splits them: a blank inside one is part of the name.
TEST_F(StartupTest, ArgumentsAreReadOneByOne) {
  struct Case {
    std::vector<std::string> Arguments;
    const char* FileName;
    StartMode Mode;
    int Lines;
  };
  const Case kCases[] = {
      {{"my pic"}, "my pic.bin", StartMode::Load, 25},
      {{"my pic", "/43"}, "my pic.bin", StartMode::Load, 43},
      {{"a b/50"}, "a b.bin", StartMode::Load, 50},
      {{"/A", "notes.txt"}, "notes.bin", StartMode::ImportAscii, 25},  // options may come first
      {{"my dir/pic", "/n"}, "my dir/pic.bin", StartMode::ImportAnsi, 25},
      {{"/50", "/43", "pic"}, "pic.bin", StartMode::Load, 43},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.Arguments));
    InstallHeadless();
    Keys({kKeyF10, 'y'});
    RunWith(c.Arguments);
    EXPECT_EQ(s->FileName, c.FileName);
    EXPECT_EQ(s->StartMode, c.Mode);
    EXPECT_EQ(s->Geometry.LineCount, c.Lines);
    EXPECT_EQ(HeadlessExitCode(), 0);
  }
}

// A path far longer than DOS's 78 characters, absolute, with "/" between its
// directories, is found and loaded.
TEST_F(StartupTest, APathUpToTheSystemLimitLoads) {
  // Each round adds a slash and 200 letters, short enough for a single directory name. With a
  // PATH_MAX of 4096 the loop goes on while the path is under 3866 bytes, so it ends at 3866 to
  // 4066. The 8 bytes of "/pic.bin" then still fit below the limit and pass the 3800 check.
  std::string path = dir.Path();
  while (path.size() + 210 < PATH_MAX - 20) path += "/" + std::string(200, 'd');
  ASSERT_TRUE(std::filesystem::create_directories(path));
  const std::string file = path + "/pic.bin";
  ASSERT_GT(file.size(), 3800u);
  {
    // The inner block closes the stream, so the bytes are on disk before the editor opens the
    // file.
    std::ofstream out(file, std::ios::binary);
    out << BlockFile(2, 1, 'L', 0x1E);
  }
  Keys({kKeyF10, 'y'});
  RunWith({path + "/pic"});
  EXPECT_EQ(s->FileName, file);
  // Column 2 is the last cell of this 2 by 1 block, so the match shows the data was read to its
  // end.
  EXPECT_EQ(PageCell(*s, 1, 2), MakeCell('L', 0x1E));
}

// Asked by name they need no colour display: a pipe or a package check asks too.
TEST_F(StartupTest, HelpAndVersionAnswerOnAnyDisplay) {
  struct Case {
    std::vector<std::string> Arguments;
    std::string Stdout;
  };
  const Case kCases[] = {
      {{"--help"}, kSyntaxText},
      {{"-h"}, kSyntaxText},
      {{"pic", "/43", "--help"}, kSyntaxText},
      {{"--version", "--help"}, kSyntaxText},
      {{"--version"}, "zentile " ZEN_VERSION "\r\n"},
      {{"pic", "--version"}, "zentile " ZEN_VERSION "\r\n"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::PrintToString(c.Arguments));
    InstallHeadless();
    // No keys are queued: the answer must come and the program end without the editor loop asking
    // for input.
    RunWith(c.Arguments);
    EXPECT_EQ(HeadlessStdout(), c.Stdout);
    EXPECT_EQ(HeadlessExitCode(), 0);
    EXPECT_EQ(ScreenRows(), 25);
    // Display code 5 is one that a normal start refuses, as the test of display codes shows, yet
    // the answer and exit code must be the same here.
    InstallHeadless(5);
    RunWith(c.Arguments);
    EXPECT_EQ(HeadlessStdout(), c.Stdout);
    EXPECT_EQ(HeadlessExitCode(), 0);
  }
  // The DOS way keeps its display check.
  InstallHeadless(5);
  RunWith({"?"});
  EXPECT_EQ(HeadlessStdout(), "ERROR! Color VGA required.\r\n");
  EXPECT_EQ(HeadlessExitCode(), 1);
}

TEST_F(StartupTest, FirstValues) {
  Keys({kKeyF10, 'y'});
  Run("");
  EXPECT_EQ(s->CursorRow, 1);
  EXPECT_EQ(s->CursorColumn, 1);
  EXPECT_TRUE(s->StatusShown);
  EXPECT_FALSE(s->PenDown);
  EXPECT_EQ(s->Foreground, 7);
  EXPECT_EQ(s->Background, 0);
  EXPECT_EQ(s->CurrentAttribute, 7);
  EXPECT_EQ(s->CurrentCharacter, 0);
  EXPECT_EQ(s->DrawStyle, DrawStyle::None);
  // The first character of the hint line holds the current character, which is 0 here, so the
  // comparison starts at the second.
  EXPECT_EQ(s->HintLine.substr(1), kPenUpHint.substr(1));
  EXPECT_EQ(s->Clipboard.Width, 0);
  EXPECT_EQ(s->Clipboard.Height, 0);
  // 4801 is one more than the 80 * 60 = 4800 cells of the tallest form.
  EXPECT_GE(s->Clipboard.Block.Words.size(), 4801u);
  EXPECT_FALSE(s->SingleCorner);
  for (Cell cell : s->Page) ASSERT_EQ(cell, 0);
}

TEST_F(StartupTest, FirstScreenShowsTheMarkerAndStatusLineWithTheCursorHidden) {
  HeadlessPushProbe([] {
    EXPECT_TRUE(Screen().CursorHidden);
    EXPECT_EQ(ShownCellAt(1, 1).Character, '+');
    EXPECT_EQ(ShownCellAt(1, 1).Foreground, 4);
    EXPECT_EQ(ScreenRowText(25, 2, 75), kPenUpHint.substr(1, 74));
    EXPECT_EQ(ScreenRowText(25, 76, 80), "1,1  ");
    EXPECT_EQ(ScreenRowText(2), std::string(80, ' '));
  });
  Keys({kKeyF10, 'y'});
  Run("");
}

// --- Display refusal and the syntax text --------------------------------

TEST_F(StartupTest, EveryDisplayButColourVgaIsRefusedBeforeAnythingElse) {
  for (int code = 1; code <= 11; ++code) {
    // Code 7 is the colour VGA display, the one that is accepted.
    if (code == 7) continue;
    InstallHeadless(code);
    // The question mark would print the syntax text if it were looked at first. Getting only the
    // error shows that the display check comes before the command line is acted on.
    Run("pic ?");
    EXPECT_EQ(HeadlessStdout(), "ERROR! Color VGA required.\r\n") << code;
    EXPECT_EQ(HeadlessExitCode(), 1) << code;
    EXPECT_FALSE(Screen().CursorHidden) << code;
    EXPECT_EQ(ScreenRows(), 25) << code;
  }
}

TEST_F(StartupTest, AQuestionMarkAnywherePrintsTheSyntaxText) {
  for (const char* tail : {"?", "pic?", "? pic", "pic /43 ?", "/?"}) {
    InstallHeadless();
    Run(tail);
    EXPECT_EQ(HeadlessStdout(), kSyntaxText) << tail;
    EXPECT_EQ(HeadlessExitCode(), 0) << tail;
    EXPECT_EQ(ScreenRows(), 25) << tail;
  }
}

// --- Exit ----------------------------------------------------------------

TEST_F(StartupTest, QuitLeavesTheBannerOnAClearedTwentyFiveLineScreen) {
  // One tail for each kind of form: the default, a taller text mode and a graphics mode. The last
  // two must be switched back to 25 text lines.
  for (const char* tail : {"", "/43", "/60"}) {
    InstallHeadless();
    Keys({'a', 'b', kKeyF10, 'y'});
    Run(tail);
    EXPECT_EQ(HeadlessExitCode(), 0) << tail;
    EXPECT_FALSE(ScreenIsGraphics()) << tail;
    EXPECT_EQ(ScreenRows(), 25) << tail;
    EXPECT_FALSE(Screen().CursorHidden) << tail;
    const std::string banner = kBanner;
    EXPECT_EQ(ScreenRowText(1, 1, static_cast<int>(banner.size())), banner) << tail;
    for (int column = 1; column <= 80; ++column) EXPECT_EQ(ShownCellAt(1, column).Foreground, 7) << column;
    for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenRowText(row), std::string(80, ' ')) << row;
    EXPECT_EQ(HeadlessStdout(), "") << tail;
  }
}

TEST(BannerTest, UnscramblesToOneLineNamingTheProgram) {
  const Text banner = UnscrambleBanner();
  EXPECT_EQ(banner, kBanner);
  EXPECT_LE(banner.size(), 80u);
}

TEST(BannerTest, ADamagedStoredTextIsRefused) {
  // Stores each byte as 256 minus its code: Z is 90 and becomes 166. The same subtraction turns
  // 166 back into 90, so this helper produces what UnscrambleText takes apart.
  const auto scramble = [](const Text& plain) {
    std::string stored;
    for (unsigned char c : plain) stored += static_cast<char>(256 - c);
    return stored;
  };
  const Text plain = "ZENTILE";
  EXPECT_EQ(UnscrambleText(scramble(plain), TextChecksum(plain)), plain);
  EXPECT_EQ(UnscrambleText(scramble(plain), TextChecksum(plain) + 1), "");  // a wrong checksum refuses intact bytes
  EXPECT_EQ(UnscrambleText("", TextChecksum("")), "");
  // The banner's own bytes, intact and then with one of them changed.
  const Text banner = UnscrambleBanner();
  const std::string bannerStored = scramble(banner);
  ASSERT_EQ(UnscrambleText(bannerStored, TextChecksum(banner)), banner);
  for (std::size_t at : {std::size_t{0}, banner.size() / 2, banner.size() - 1}) {
    std::string damaged = bannerStored;
    // Adding 1 to a stored byte lowers the plain character by 1, so the text stays the same length
    // and the checksum has to notice. The first, middle and last bytes are each tried.
    damaged[at] = static_cast<char>(damaged[at] + 1);
    EXPECT_EQ(UnscrambleText(damaged, TextChecksum(banner)), "") << at;
  }
  EXPECT_EQ(UnscrambleText(bannerStored.substr(1), TextChecksum(banner)), "");
}

// --- Filling the page ------------------------------------------------------

TEST_F(StartupTest, TheNamedBlockFileIsLoadedAtTheTopLeft) {
  // 25 rows high, so the block reaches the row that the status line covers. The file is PIC.BIN
  // while the tail "pic" asks for pic.bin, so on a file system that tells case apart the lookup
  // must still find it.
  dir.Write("PIC.BIN", BlockFile(3, 25, 'g', 0x1F));
  HeadlessPushProbe([] {
    EXPECT_EQ(ShownCellAt(2, 3).Character, 'g');
    EXPECT_EQ(ShownCellAt(2, 4).Character, ' ');
  });
  Keys({kKeyAltF1});  // the bottom row of the file was saved aside at start-up
  HeadlessPushProbe([] { EXPECT_EQ(ShownCellAt(25, 3).Character, 'g'); });
  Keys({kKeyF10, 'y'});
  Run("pic");
  EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('g', 0x1F));
  EXPECT_EQ(PageCell(*s, 25, 3), MakeCell('g', 0x1F));
  EXPECT_EQ(PageCell(*s, 25, 4), 0);
  // The page has rows below the 25 of this form, and loading must leave them empty.
  EXPECT_EQ(PageCell(*s, 26, 1), 0);
}

TEST_F(StartupTest, MissingFilesLeaveAnEmptyPage) {
  // One tail for each start mode: a block file, an ASCII import and an ANSI import.
  for (const char* tail : {"nothing", "nothing.txt /a", "nothing.ans /n"}) {
    InstallHeadless();
    Keys({kKeyF10, 'y'});
    Run(tail);
    EXPECT_EQ(HeadlessExitCode(), 0) << tail;
    for (Cell cell : s->Page) ASSERT_EQ(cell, 0) << tail;
  }
}

// --- Recovery when the terminal goes away --------------------------------

class RecoveryTest : public StartupTest {
 protected:
  // The expected file for a page: the header word 80 * 256 + lines, then the cells.
  std::string PageFile(int lines) const {
    // The header word is stored low byte first: for 25 lines it is 80 * 256 + 25 = 20505, giving
    // the bytes 25 and 80. The cells come from the state of the last run, so call this only after
    // Run.
    std::string bytes = {static_cast<char>(lines), static_cast<char>(80)};
    for (int i = 0; i < 80 * lines; ++i) {
      bytes += static_cast<char>(CellCharacter(s->Page[i]));
      bytes += static_cast<char>(CellAttribute(s->Page[i]));
    }
    return bytes;
  }
};

TEST_F(RecoveryTest, AChangedPageIsSavedBesideTheFileWithItsBottomRow) {
  // Z goes onto row 25 while the status line is hidden, and the last key covers that row again. At
  // the hangup the bottom row is therefore not on screen, and the saved file must contain it all
  // the same.
  Keys({'h', 'i', kKeyAltF1, kKeyCtrlEnd, 'Z', kKeyAltF1});
  // The hangup is an event in the script and strikes between the keys before and after it. F10 y
  // is still queued, so the run ends in the usual way and its results can be read.
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  Run("PIC");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to PIC.BIN.SAV");
  const std::string saved = dir.Read("PIC.BIN.SAV");
  ASSERT_EQ(saved.size(), 2u + 2 * 80 * 25);
  // Compared inside EXPECT_TRUE, so a mismatch does not print both 4002-byte strings.
  EXPECT_TRUE(saved == PageFile(25));
  EXPECT_EQ(saved[2], 'h');
  // The last of the 2000 cells starts at 2 + 2 * 1999 = 4000, its character byte first.
  EXPECT_EQ(saved[2 + 2 * (80 * 25 - 1)], 'Z');
}

TEST_F(RecoveryTest, AnUntouchedPageLeavesNoFile) {
  dir.Write("PIC.BIN", BlockFile(2, 2, 'u', 0x07));
  // Keys that leave the page as it was: a move, picking up a character, and the pen put down and
  // lifted with no move between. Loading the file does not count as a change either.
  Keys({kKeyRight, kKeyAltX, kKeyPgDn, kKeyPgUp});
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  Run("PIC");
  EXPECT_EQ(HeadlessHangupLine(), "");
  EXPECT_FALSE(std::filesystem::exists("PIC.BIN.SAV"));
}

TEST_F(RecoveryTest, ExistingFilesAreNeverOverwritten) {
  // With both names taken the next number is tried, so the page goes to PIC.BIN.2.SAV and the two
  // older files keep their contents.
  dir.Write("PIC.BIN.SAV", "old");
  dir.Write("PIC.BIN.1.SAV", "older");
  Keys({'x'});
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  Run("PIC");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to PIC.BIN.2.SAV");
  EXPECT_EQ(dir.Read("PIC.BIN.SAV"), "old");
  EXPECT_EQ(dir.Read("PIC.BIN.1.SAV"), "older");
  EXPECT_TRUE(dir.Read("PIC.BIN.2.SAV") == PageFile(25));
}

TEST_F(RecoveryTest, WithoutANameTheFileIsZentileSav) {
  Keys({'x'});
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  Run("");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to ZENTILE.SAV");
  EXPECT_TRUE(dir.Read("ZENTILE.SAV") == PageFile(25));
}

TEST_F(RecoveryTest, TheFileHoldsEveryRowOfTheForm) {
  // With the status line hidden, Ctrl-End reaches row 50, so E lands in the very last cell of the
  // form.
  Keys({kKeyAltF1, kKeyCtrlEnd, 'E'});
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  Run("PIC /50");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to PIC.BIN.SAV");
  const std::string saved = dir.Read("PIC.BIN.SAV");
  ASSERT_EQ(saved.size(), 2u + 2 * 80 * 50);
  EXPECT_TRUE(saved == PageFile(50));
  EXPECT_EQ(saved[2 + 2 * (80 * 50 - 1)], 'E');
}

TEST_F(RecoveryTest, APlaceBesideTheFileThatCannotBeUsedHandsOnToTheCurrentDirectory) {
  Keys({'x'});
  HeadlessPushHangup();
  Keys({kKeyF10, 'y'});
  // The directory nodir does not exist, so nothing can be written beside the file. The fallback is
  // the fixed name ZENTILE.SAV, not the picture's own name in the current directory.
  Run("nodir\\pic");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to ZENTILE.SAV");
  EXPECT_TRUE(dir.Read("ZENTILE.SAV") == PageFile(25));
}

TEST_F(RecoveryTest, NothingIsSavedOnceTheQuitIsConfirmed) {
  Keys({'x', kKeyF10, 'y'});
  Run("PIC");
  // The handler is called directly because the run is over. The typed x did change the page, so
  // the empty result comes from the confirmed quit and not from an untouched page.
  EXPECT_EQ(RunHangupHandler(), "");
  EXPECT_FALSE(std::filesystem::exists("PIC.BIN.SAV"));
}

}  // namespace
