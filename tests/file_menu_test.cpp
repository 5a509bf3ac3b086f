// The file menu: the name prompt, saving a selected rectangle, loading a block
// at the cursor, and the viewer showing what the editor saved. Loads and
// saves judged by the page, the clipboard and the files at the end alone are
// cases under tests/cases/file-menu.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "display/display.h"
#include "support/headless_run.h"

namespace {

// Page cells with every kind of attribute (background and blink included).
Cell PatternCell(int row, int column) {
  // Characters run from 33 to 232 and attributes from 1 to 255, so a pattern cell is never a blank
  // and never has attribute 0. That is how a blanked line can be told from the page. Cell (1, 1)
  // gets character 33 + 81 = 114 and attribute 48 + 1 = 49.
  return MakeCell(static_cast<std::uint8_t>(33 + (row * 80 + column) % 200),
                  static_cast<Attribute>((row * 37 + column * 11) % 255 + 1));
}

// A block file of width x height cells from `cell`.
std::string BlockFile(int width, int height, const std::function<Cell(int, int)>& cell) {
  // The header is one byte of height, then one byte of width: a block 26 wide and 7 high starts
  // with 7, 26.
  std::string bytes = {static_cast<char>(height), static_cast<char>(width)};
  // Cells follow row by row, counted from 1, two bytes each, so the file has 2 + 2 * width *
  // height bytes: 4002 for a whole page.
  for (int row = 1; row <= height; ++row)
    for (int column = 1; column <= width; ++column) {
      // The character goes before its attribute.
      bytes += static_cast<char>(CellCharacter(cell(row, column)));
      bytes += static_cast<char>(CellAttribute(cell(row, column)));
    }
  return bytes;
}

// The cells of a rectangle of the pattern page, as a block file holds them.
std::string PatternBlock(int top, int left, int bottom, int right) {
  // Block cell (1, 1) is page cell (top, left), hence the - 1 on both axes. Rows 2 to 6 and
  // columns 3 to 22 make a block of 20 x 5, or 202 bytes.
  return BlockFile(right - left + 1, bottom - top + 1,
                   [&](int row, int column) { return PatternCell(top + row - 1, left + column - 1); });
}

// Cells for files to be loaded over the pattern: letters a to z on background 7, without blink.
// Cell (6, 1) is 'a' + 19 = 't' with attribute 0x76.
Cell LoadedCell(int row, int column) {
  return MakeCell(static_cast<std::uint8_t>('a' + (row * 3 + column) % 26), static_cast<Attribute>(0x70 | row % 8));
}

// Clears the name field (the position never passes 40 on the way down
// from any name the tests use) and types `name`, then Enter.
void EnterName(const std::string& name) {
  // The prompt opens with the current FileName in its field, so typing alone would add to it.
  // Backspaces left over at the start of the field change nothing.
  PushRepeat(kKeyBackspace, 60);
  PushText(name);
  HeadlessPushKey(kKeyEnter);
}

// Scripts for Run end with this; an editor still waiting for input after the last key would show
// up as an exhausted script.
void Quit() { PushKeys({kKeyF10, 'y'}); }

// A set makes the comparison independent of the order in which the directory is listed, and an
// unfinished copy left behind shows as an extra name.
std::set<std::string> DirectoryNames(const std::string& path) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path)) names.insert(entry.path().filename());
  return names;
}

// Compares what is on the screen, not the Page. The attribute splits into foreground (bits 0 to
// 3), background (bits 4 to 6) and blink (bit 7): 0xF1 is foreground 1, background 7, blinking.
bool ShowsCell(int row, int column, Cell cell) {
  const ShownCell shown = ShownCellAt(row, column);
  const Attribute attribute = CellAttribute(cell);
  return shown.Character == CellCharacter(cell) && shown.Foreground == (attribute & 15) &&
         shown.Background == ((attribute >> 4) & 7) && shown.Blink == ((attribute & 0x80) != 0);
}

class FileMenuTest : public ::testing::Test {
 protected:
  // The default command tail names this file, so a test's editor starts with all 25 rows of the
  // pattern on its page.
  void SetUp() override { dir_.Write("PAGE.BIN", PatternBlock(1, 1, 25, 80)); }

  // The script queues keys and probes, and a probe runs when the program's input reaches it.
  // Probes capture the test's locals by reference, so those must outlive this call. The returned
  // state lets a test look at the page and the Clipboard after the program has ended.
  std::unique_ptr<EditorState> Run(const std::function<void()>& script, const std::string& tail = "PAGE.BIN") {
    auto state = RunEditorScript(script, tail);
    // The program must have ended on the queued keys, without asking for more than the script gave
    // it.
    EXPECT_FALSE(HeadlessScriptExhausted());
    return state;
  }

  void ExpectPatternPage(const EditorState& s) {
    // CellIndex counts from 1 and Page from 0. The ASSERT leaves only this helper at the first
    // wrong cell, so one fault does not print 2000 messages.
    for (int row = 1; row <= 25; ++row)
      for (int column = 1; column <= 80; ++column)
        ASSERT_EQ(s.Page[CellIndex(row, column) - 1], PatternCell(row, column)) << row << "," << column;
  }

  TempDir dir_;
};

// ---------------------------------------------------------------------------
// The name prompt, on its own
// ---------------------------------------------------------------------------

struct PromptCase {
  const char* Name;
  std::string Initial;        // FileName before
  std::vector<KeyCode> Keys;  // before the last key
  KeyCode Last;               // Enter or Esc
  std::string Shown;          // the 40-character field before the last key
  // What PromptFileName returns: true for Enter, false for Esc, in which case Result equals
  // Initial.
  bool Confirmed;
  std::string Result;         // FileName after
};

TEST(PromptFileName, FieldRules) {
  // Ten characters more than the field holds. The position starts behind all 50, so ten backspaces
  // only bring it down to 40 and the eleventh is the first to blank a shown character.
  const std::string fifty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx";
  const std::string forty = fifty.substr(0, 40);
  // The probe compares the whole 40-character field, so the blanks after the text count too: a
  // deleted character left on the screen would fail.
  auto pad = [](std::string text) {
    text.resize(40, ' ');
    return text;
  };
  // Two of the rules traced: after 39 x's the '1' takes the 40th place, then '2' and '3' each
  // replace it, leaving '3'. Blanks typed at the ends stay visible in the field and are trimmed
  // only from the resulting name.
  const std::vector<PromptCase> cases = {
      {"type into an empty field", "", {'A', '.', 'B'}, kKeyEnter, pad("A.B"), true, "A.B"},
      {"edit the offered name", "PIC.BIN", {kKeyBackspace, kKeyBackspace, kKeyBackspace, 'T', 'X', 'T'},
       kKeyEnter, pad("PIC.TXT"), true, "PIC.TXT"},
      {"backspace at the start stays there", "AB",
       {kKeyBackspace, kKeyBackspace, kKeyBackspace, kKeyBackspace, 'C'}, kKeyEnter, pad("C"), true, "C"},
      {"typing past 40 replaces the 40th", std::string(39, 'x'), {'1', '2', '3'}, kKeyEnter,
       std::string(39, 'x') + "3", true, std::string(39, 'x') + "3"},
      {"a long name is shown and kept cut at 40", fifty, {}, kKeyEnter, forty, true, forty},
      {"backspace beyond 40 changes nothing", fifty, {kKeyBackspace, kKeyBackspace, kKeyBackspace}, kKeyEnter,
       forty, true, forty},
      {"typing after a long name goes to the 40th", fifty, {kKeyBackspace, 'Z'}, kKeyEnter,
       forty.substr(0, 39) + "Z", true, forty.substr(0, 39) + "Z"},
      {"the eleventh backspace of a long name blanks the 40th", fifty, std::vector<KeyCode>(11, kKeyBackspace),
       kKeyEnter, pad(forty.substr(0, 39)), true, forty.substr(0, 39)},
      {"blanks at the ends go, inner ones stay", "", {' ', ' ', 'A', ' ', 'B', ' '}, kKeyEnter,
       pad("  A B"), true, "A B"},
      {"NULs at the ends are trimmed", std::string("\0AB\0", 4), {}, kKeyEnter, pad(std::string("\0AB\0", 4)),
       true, "AB"},
      {"other keys are ignored", "", {'A', kKeyTab, 127, 200, kKeyF1, kKeyLeft, 1, 'B'}, kKeyEnter, pad("AB"),
       true, "AB"},
      {"an empty field confirms an empty name", "X", {kKeyBackspace}, kKeyEnter, pad(""), true, ""},
      {"Esc leaves the name", "OLD.BIN", {'X', kKeyBackspace, kKeyBackspace}, kKeyEsc, pad("OLD.BI"), false,
       "OLD.BIN"},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.Name);
    InstallHeadless();
    EditorState s;
    s.FileName = c.Initial;
    for (KeyCode key : c.Keys) HeadlessPushKey(key);
    // Shows that the probe ran. Without it, a prompt that returned too early would pass over the
    // expectations inside unnoticed.
    bool probed = false;
    // Queued between the editing keys and the last key, so it sees the finished field while the
    // prompt is still open.
    HeadlessPushProbe([&] {
      probed = true;
      EXPECT_EQ(ScreenRowText(25, 1, 10), "FileName: ");
      // The label takes columns 1 to 10 of the bottom row and the field columns 11 to 50.
      EXPECT_EQ(ScreenRowText(25, 11, 50), c.Shown);
      EXPECT_EQ(ShownCellAt(25, 1).Foreground, 7);
      EXPECT_EQ(ShownCellAt(25, 11).Foreground, 7);
      EXPECT_EQ(ShownCellAt(25, 50).Foreground, 7);
    });
    HeadlessPushKey(c.Last);
    // The prompt reads its input from the queue, so the keys and the probe have to be pushed
    // before this call.
    EXPECT_EQ(PromptFileName(s), c.Confirmed);
    EXPECT_TRUE(probed);
    EXPECT_FALSE(HeadlessScriptExhausted());
    EXPECT_EQ(s.FileName, c.Result);
  }
}

// A paste arrives as one event, not as keys. Its carriage returns are dropped, so "one\rtwo\r"
// becomes "onetwo" and the prompt still waits for a real Enter. In the last case 45 n's and a Z
// leave 39 n's and the Z.
TEST(PromptFileName, PastedTextIsTakenAsTypedButItsLineEndIsNoEnter) {
  const struct {
    const char* Name;
    std::string Initial;
    std::string Pasted;
    std::string Result;  // FileName after Enter
  } cases[] = {
      {"a pasted name", "", "pic.bin", "pic.bin"},
      {"after the offered name", "PIC", ".BIN", "PIC.BIN"},
      {"a line end does not confirm", "", "one\rtwo\r", "onetwo"},
      {"characters a name cannot have are passed over", "", "a\x82\x01" "b", "ab"},
      {"past 40 the 40th is replaced", "", std::string(45, 'n') + "Z", std::string(39, 'n') + "Z"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    InstallHeadless();
    EditorState s;
    s.FileName = c.Initial;
    HeadlessPushEvent(InputEvent{InputKind::Paste, 0, {}, c.Pasted});
    bool probed = false;
    HeadlessPushProbe([&] {
      probed = true;
      EXPECT_EQ(ScreenRowText(25, 1, 10), "FileName: ") << "still asking";
    });
    HeadlessPushKey(kKeyEnter);
    EXPECT_TRUE(PromptFileName(s));
    EXPECT_TRUE(probed);
    EXPECT_EQ(s.FileName, c.Result);
  }
}

// ---------------------------------------------------------------------------
// Save
// ---------------------------------------------------------------------------

struct SaveCase {
  // Also the name of the file that is saved.
  const char* Name;
  bool HideStatus;
  int Row1, Column1, Row2, Column2;  // corners as picked
  // The same rectangle with its corners in order: picking (6, 22) and then (2, 3) must save rows 2
  // to 6 and columns 3 to 22.
  int Top, Left, Bottom, Right;
  std::size_t Bytes;
};

TEST_F(FileMenuTest, SaveWritesTheRectangleAndReportsItsSize) {
  const SaveCase cases[] = {
      {"ONE.BIN", false, 3, 4, 3, 4, 3, 4, 3, 4, 4},
      {"PIC.BIN", false, 6, 22, 2, 3, 2, 3, 6, 22, 202},
      {"FULL.BIN", true, 1, 1, 25, 80, 1, 1, 25, 80, 4002},
  };
  for (const SaveCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const int width = c.Right - c.Left + 1;
    const int height = c.Bottom - c.Top + 1;
    bool seen = false;
    auto s = Run([&] {
      if (c.HideStatus) HeadlessPushKey(kKeyAltF1);
      // F9 opens the file menu and F1 chooses Save, which asks for the name before the two
      // corners.
      PushKeys({kKeyF9, kKeyF1});
      EnterName(c.Name);
      PushGoto(c.Row1, c.Column1);
      HeadlessPushKey(kKeyEnter);
      PushGoto(c.Row2, c.Column2);
      HeadlessPushKey(kKeyEnter);
      HeadlessPushProbe([&] {
        seen = true;
        const std::string message = std::string(c.Name) + " saved. Size = " + std::to_string(width) + "W X " +
                                    std::to_string(height) + "H.  Any key . . .";
        EXPECT_EQ(ScreenRowText(25, 1, static_cast<int>(message.size())), message);
        EXPECT_EQ(ShownCellAt(25, 1).Foreground, 7);
        // The line was blanked before the message.
        const ShownCell after = ShownCellAt(25, static_cast<int>(message.size()) + 1);
        // A blank with foreground 0 cannot be a leftover of the page, whose pattern has no blanks.
        EXPECT_EQ(after.Character, ' ');
        EXPECT_EQ(after.Foreground, 0);
      });
      HeadlessPushKey('q');  // any key ends the message and does nothing else
      Quit();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(HeadlessBeeps(), 0);
    EXPECT_EQ(s->FileName, c.Name);
    const std::string bytes = dir_.Read(c.Name);
    EXPECT_EQ(bytes.size(), c.Bytes);
    EXPECT_EQ(bytes, PatternBlock(c.Top, c.Left, c.Bottom, c.Right));
    EXPECT_EQ(s->Clipboard.Width, width);
    EXPECT_EQ(s->Clipboard.Height, height);
    // Height in the low byte and width in the high one: 20 x 5 gives 5125.
    EXPECT_EQ(s->Clipboard.Block.Words[0], width * 256 + height);
    ExpectPatternPage(*s);
  }
}

TEST_F(FileMenuTest, SaveRefusedWithAnEmptyNameOrAReadOnlyTarget) {
  const std::string old = PatternBlock(1, 1, 1, 1);
  const std::string readOnly = dir_.Write("RO.BIN", old);
  // Made read-only only after its old bytes are in.
  ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
  for (const std::string& name : std::vector<std::string>{"", "RO.BIN"}) {
    SCOPED_TRACE("name '" + name + "'");
    bool seen = false;
    auto s = Run([&] {
      PushKeys({kKeyF9, kKeyF1});
      EnterName(name);
      PushGoto(2, 2);
      // Both corners at (2, 2) pick a single cell. The refusal comes only after the corners, which
      // is why the Clipboard is filled below.
      PushKeys({kKeyEnter, kKeyEnter});
      HeadlessPushProbe([&] {
        seen = true;
        EXPECT_EQ(ScreenRowText(25, 1, 48), "Error creating file.  Any key...                ");
        EXPECT_EQ(ShownCellAt(25, 1).Foreground, 15);
        EXPECT_EQ(HeadlessBeeps(), 1) << "the beep comes before the wait";
        // Not blanked first: the page's bottom row shows beside the message.
        for (int column = 49; column <= 80; ++column)
          ASSERT_TRUE(ShowsCell(25, column, PatternCell(25, column))) << column;
      });
      PushKeys({kKeyEsc});
      Quit();
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(HeadlessBeeps(), 1);
    EXPECT_EQ(s->FileName, name);
    // The rectangle is in the Clipboard all the same.
    EXPECT_EQ(s->Clipboard.Width, 1);
    // The size word and one cell.
    EXPECT_EQ(s->Clipboard.Block.Words.size(), 2u);
    EXPECT_EQ(s->Clipboard.Block.Words[1], PatternCell(2, 2));
    EXPECT_EQ(dir_.Read("RO.BIN"), old);
    // A refused save leaves no new file of its own either.
    EXPECT_EQ(DirectoryNames(dir_.Path()), (std::set<std::string>{"PAGE.BIN", "RO.BIN"}));
  }
}

// A save that runs out of room must keep the file it was replacing. The child
// may write at most 1000 bytes per file; the whole page needs 4002.
TEST_F(FileMenuTest, FailedWriteKeepsTheOldFile) {
  // 202 bytes, which is below the child's limit and differs from the page that is to replace it.
  const std::string old = PatternBlock(5, 5, 9, 24);
  dir_.Write("OLD.BIN", old);
  // The limit applies to a whole process and a lowered hard limit cannot normally be raised again,
  // so it is set in a child.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process. Ignored, it turns a write beyond the limit into an
    // error the program can report.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1000, 1000};
    setrlimit(RLIMIT_FSIZE, &limit);
    // Failed expectations in the child would not reach the parent's test result, so the findings
    // go into flags and then into the exit code.
    bool disk = false, blanked = false;
    InstallHeadless();
    HeadlessPushKey(kKeyAltF1);
    PushKeys({kKeyF9, kKeyF1});
    EnterName("OLD.BIN");
    // Ctrl-Home and Ctrl-End put the corners at (1, 1) and (25, 80).
    PushKeys({kKeyCtrlHome, kKeyEnter, kKeyCtrlEnd, kKeyEnter});
    HeadlessPushProbe([&] {
      disk = ScreenRowText(25, 1, 59) == "DISK ERROR!  File not saved.  Any key to continue . . .    " &&
             ShownCellAt(25, 1).Foreground == 15;
      blanked = ShownCellAt(25, 60).Character == ' ' && ShownCellAt(25, 80).Foreground == 0;
    });
    PushKeys({kKeyEsc});
    Quit();
    SetCommandTail("PAGE.BIN");
    EditorState s;
    EndProgram(RunZentile(s));
    // One bit for each finding, so several can be told apart: 5 means no disk message and a wrong
    // number of beeps.
    int code = 0;
    if (!disk) code |= 1;
    if (!blanked) code |= 2;
    if (HeadlessBeeps() != 1) code |= 4;
    if (HeadlessScriptExhausted()) code |= 8;
    if (s.Clipboard.Width != 80 || s.Clipboard.Height != 25) code |= 16;
    // Leaves at once, so the child neither goes on with the parent's tests, nor runs the fixture's
    // clean-up, nor flushes output buffers copied by the fork.
    _exit(code);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "the child was stopped by a signal";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1 no disk message, 2 line not blanked, 4 beeps, 8 script, 16 clipboard";
  EXPECT_EQ(dir_.Read("OLD.BIN"), old);
  EXPECT_EQ(DirectoryNames(dir_.Path()), (std::set<std::string>{"OLD.BIN", "PAGE.BIN"}))
      << "the unfinished copy is removed";
}

// ---------------------------------------------------------------------------
// Load
// ---------------------------------------------------------------------------

TEST_F(FileMenuTest, LoadAtTheCursorIsClippedAndCanBePastedAgain) {
  dir_.Write("BLK.BIN", BlockFile(20, 10, LoadedCell));
  auto s = Run([&] {
    // From here only 6 of the block's 10 rows and 11 of its 20 columns fit on the page.
    PushGoto(20, 70);
    PushKeys({kKeyF9, kKeyF2});
    EnterName("BLK.BIN");
    HeadlessPushKey(kKeyAltF1);  // the loaded bottom row shows once the status line goes
    HeadlessPushProbe([] {
      for (int column = 70; column <= 80; ++column)
        ASSERT_TRUE(ShowsCell(25, column, LoadedCell(6, column - 69))) << column;
      ASSERT_TRUE(ShowsCell(25, 69, PatternCell(25, 69)));
    });
    HeadlessPushKey(kKeyAltF1);
    // Pastes at the top left, where the whole 20 x 10 block fits: the load clipped the page's
    // copy, not the Clipboard's.
    PushKeys({kKeyF3, kKeyF4, kKeyCtrlHome, kKeyEnter});
    Quit();
  });
  EXPECT_EQ(HeadlessBeeps(), 0);
  EXPECT_EQ(s->CursorRow, 1) << "moved by the paste's corner";
  EXPECT_EQ(s->Clipboard.Width, 20);
  EXPECT_EQ(s->Clipboard.Height, 10);
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      // Built up in the order of the script: the pattern, the clipped load, then the paste. The
      // two blocks do not overlap.
      Cell expected = PatternCell(row, column);
      if (row >= 20 && column >= 70) expected = LoadedCell(row - 19, column - 69);
      if (row <= 10 && column <= 20) expected = LoadedCell(row, column);
      ASSERT_EQ(PageCell(*s, row, column), expected) << row << "," << column;
    }
  // The saved copy of the bottom row has to follow the load too, which changed its columns 70 to
  // 80.
  for (int column = 1; column <= 80; ++column) ASSERT_EQ(s->BottomRowSave[column - 1], PageCell(*s, 25, column));
}

TEST_F(FileMenuTest, MissingStartFileLeavesAnEmptyPageAndOffersItsName) {
  bool offered = false;
  auto s = Run([&] {
    PushKeys({kKeyF9, kKeyF1});
    HeadlessPushProbe([&] {
      offered = true;
      EXPECT_EQ(ScreenRowText(25, 1, 25), "FileName: NEW.BIN        ");
    });
    // Enter takes the offered name, two more pick the cell under the cursor as both corners, and
    // Esc ends the message.
    PushKeys({kKeyEnter, kKeyEnter, kKeyEnter, kKeyEsc});
    Quit();
  }, "NEW");
  EXPECT_TRUE(offered);
  EXPECT_EQ(HeadlessBeeps(), 0);
  // A block of 1 x 1 whose cell has character 0 and attribute 0, as the empty page holds it. The
  // length is given because the bytes include NULs.
  EXPECT_EQ(dir_.Read("NEW.BIN"), std::string("\x01\x01\x00\x00", 4));
}

// A wildcard finds a size but cannot be opened: the read fails.
TEST_F(FileMenuTest, LoadThatCannotOpenBeepsAndEmptiesTheClipboard) {
  dir_.Write("RO.BIN", BlockFile(3, 3, LoadedCell));
  // Starts as true so that only a probe that really ran can clear it.
  bool pasteAsked = true;
  auto s = Run([&] {
    // Fills the Clipboard first; otherwise the zero sizes below would not show that the failed
    // load emptied it.
    PushKeys({kKeyF3, kKeyF3, kKeyEnter, kKeyEnter});
    PushKeys({kKeyF9, kKeyF2});
    EnterName("R?.BIN");
    // Paste has nothing to place and asks for no corner.
    PushKeys({kKeyF3, kKeyF4});
    HeadlessPushProbe([&] { pasteAsked = ScreenRowText(25, 1, 4) == "Move"; });
    Quit();
  });
  // The failed load beeps; the paste with nothing to place does not.
  EXPECT_EQ(HeadlessBeeps(), 1);
  EXPECT_FALSE(pasteAsked);
  EXPECT_EQ(s->Clipboard.Width, 0);
  EXPECT_EQ(s->Clipboard.Height, 0);
  ExpectPatternPage(*s);
}

// Loading only reads, so a file nobody may write loads; saving over it is
// still refused.
TEST_F(FileMenuTest, AReadOnlyFileLoadsButIsNotSavedOver) {
  const std::string path = dir_.Write("RO.BIN", BlockFile(3, 3, LoadedCell));
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const std::string before = dir_.Read("RO.BIN");
  bool refused = false;
  auto s = Run([&] {
    PushGoto(5, 5);
    PushKeys({kKeyF9, kKeyF2});
    EnterName("RO.BIN");
    // The first Enter after F1 accepts the name as offered, which the load has set to RO.BIN. The
    // next two pick a single cell.
    PushKeys({kKeyF9, kKeyF1, kKeyEnter, kKeyEnter, kKeyEnter});
    HeadlessPushProbe([&] { refused = ScreenRowText(25, 1, 20) == "Error creating file."; });
    PushKeys({kKeyEsc});
    Quit();
  });
  EXPECT_EQ(HeadlessBeeps(), 1);
  EXPECT_TRUE(refused);
  EXPECT_EQ(s->Clipboard.Width, 1);  // the rectangle of the refused save
  // The loaded cells stay on the page after the refused save.
  for (int row = 0; row < 3; ++row)
    for (int column = 0; column < 3; ++column)
      EXPECT_EQ(PageCell(*s, 5 + row, 5 + column), LoadedCell(row + 1, column + 1));
  EXPECT_EQ(dir_.Read("RO.BIN"), before);
}

TEST_F(FileMenuTest, EscAndOtherKeysDoNothing) {
  bool restored = false;
  auto s = Run([&] {
    // With the status line gone the bottom row shows the page, so the last probe can check that
    // each Esc brought it back.
    HeadlessPushKey(kKeyAltF1);
    HeadlessPushKey(kKeyF9);
    HeadlessPushProbe([] {
      EXPECT_EQ(ScreenRowText(25), "F1-Save  F2-Load" + std::string(64, ' '));
      EXPECT_EQ(ShownCellAt(25, 1).Foreground, 15);
    });
    // F3 is no choice of this menu; it closes the menu, and the next F9 opens it afresh.
    HeadlessPushKey(kKeyF3);
    PushKeys({kKeyF9, kKeyF1, 'X', kKeyEsc});                       // Esc at the name
    PushKeys({kKeyF9, kKeyF1, kKeyEnter, kKeyEnter, kKeyEsc});      // Esc at the second corner
    PushKeys({kKeyF9, kKeyF2, kKeyEsc});
    HeadlessPushProbe([&] {
      restored = true;
      for (int column = 1; column <= 80; ++column) ASSERT_TRUE(ShowsCell(25, column, PatternCell(25, column)));
    });
    Quit();
  });
  EXPECT_TRUE(restored);
  // The 'X' typed before Esc is not kept.
  EXPECT_EQ(s->FileName, "PAGE.BIN");
  EXPECT_EQ(DirectoryNames(dir_.Path()), std::set<std::string>{"PAGE.BIN"});
  EXPECT_EQ(HeadlessBeeps(), 0);
  ExpectPatternPage(*s);
}

// ---------------------------------------------------------------------------
// The viewer shows what the editor saved
// ---------------------------------------------------------------------------

TEST_F(FileMenuTest, ViewerShowsTheSavedBlockAtAnyPosition) {
  constexpr int kTop = 3, kLeft = 5, kBottom = 9, kRight = 30;  // 26 x 7
  Run([&] {
    PushKeys({kKeyF9, kKeyF1});
    EnterName("RT.BIN");
    // The corners are picked from bottom right to top left; the file must come out the same as in
    // the usual order.
    PushGoto(kBottom, kRight);
    HeadlessPushKey(kKeyEnter);
    PushGoto(kTop, kLeft);
    PushKeys({kKeyEnter, kKeyEsc});
    Quit();
  });
  ASSERT_EQ(dir_.Read("RT.BIN").size(), 2u + 2 * 26 * 7);
  struct Place {
    int Row, Column;
  };
  // Whole in the first two places, cut at both edges at (20, 70), down to one cell at (25, 80),
  // and ending exactly at the right edge from column 55.
  for (const Place at : {Place{1, 1}, Place{10, 30}, Place{20, 70}, Place{25, 80}, Place{12, 55}}) {
    SCOPED_TRACE(testing::Message() << "at " << at.Row << "," << at.Column);
    InstallHeadless();
    // The tail gives the row before the column.
    SetCommandTail("RT.BIN " + std::to_string(at.Row) + "," + std::to_string(at.Column));
    EndProgram(RunZenview());
    EXPECT_EQ(HeadlessExitCode(), 0);
    // Only the part that falls on the screen is compared: at (20, 70) that is 6 rows and 11
    // columns.
    for (int row = 0; row < 7 && at.Row + row <= 25; ++row)
      for (int column = 0; column < 26 && at.Column + column <= 80; ++column)
        ASSERT_TRUE(ShowsCell(at.Row + row, at.Column + column, PatternCell(kTop + row, kLeft + column)))
            << row << "," << column;
    // Nothing beyond the block was drawn.
    if (at.Column + 26 <= 80) {
      // The first cell to the right of the block must still be an untouched blank, for example
      // column 56 for a block at column 30.
      EXPECT_TRUE(ShowsCell(at.Row, at.Column + 26, MakeCell(' ', 7)));
    }
    if (at.Row + 7 <= 25) {
      EXPECT_TRUE(ShowsCell(at.Row + 7, at.Column, MakeCell(' ', 7)));
    }
  }
}

}  // namespace
