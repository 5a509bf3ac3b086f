// Undo and redo through the whole editor on the headless console: every
// command that changes the page is one step that undo takes back and redo
// puts again, cursor included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/headless_run.h"

namespace {

// Scripts the whole editor: a test queues keys and probes, and nothing happens until RunZentile
// works through them in order. A probe therefore sees the state left by the keys queued before it,
// and the locals it captures by reference must live until the run ends. Pages are compared as
// Snapshots and the screen through ScreenDifference. Most pages come from this pattern, whose
// characters run from 33 to 222 and attributes from 1 to 255, so that neighbouring cells differ
// and no cell is 0.
Cell PatternCell(int index) {
  return MakeCell(static_cast<std::uint8_t>(33 + index % 190), static_cast<Attribute>(index * 37 % 255 + 1));
}

// A block file of the pattern, as wide as the page and `lines` high.
void WritePatternPage(const std::string& name, int lines) {
  ScreenBlock block;
  SizeBlock(block, kColumns, lines);
  // The cells of a block start at Words[1], so the pattern's index 0 goes there.
  for (int i = 0; i < kColumns * lines; ++i) block.Words[i + 1] = PatternCell(i);
  // A fatal check returns from this function only and needs it to return void; the calling test
  // goes on.
  ASSERT_EQ(WriteBlockFile(name, block, kColumns, lines), BlockWriteResult::Ok);
}

struct Snapshot {
  std::vector<Cell> Page;  // the page's LineCount rows
  int Row = 0, Column = 0;
};

// Copies just the rows of the current form, since Page has storage for more. LineCount depends on
// the command line, so this is called from probes, once the editor has set it.
Snapshot Take(const EditorState& s) {
  return {std::vector<Cell>(s.Page.begin(), s.Page.begin() + kColumns * s.Geometry.LineCount), s.CursorRow, s.CursorColumn};
}

// The first cell where the screen does not show the page, or "" when none:
// every row the cursor may reach, the marker's cell passed over.
std::string ScreenDifference(const EditorState& s) {
  // LastRow leaves out the bottom row while the status line covers it, so that row is compared
  // only when the line is hidden.
  for (int row = 1; row <= s.LastRow; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (row == s.CursorRow && column == s.CursorColumn) continue;
      const Cell cell = PageCell(s, row, column);
      const ShownCell shown = ShownCellAt(row, column);
      const Attribute attribute = CellAttribute(cell);
      // Outside graphics mode the top attribute bit is blink and the background has three bits:
      // 0x9E shows background 1 there, but 9 in graphics mode.
      const int background = s.GraphicsMode ? attribute >> 4 : (attribute >> 4) & 7;
      if (shown.Character != CellCharacter(cell) || shown.Foreground != (attribute & 15) ||
          shown.Background != background)
        return std::to_string(row) + "," + std::to_string(column);
    }
  }
  return "";
}

// The backspaces go first, to remove a name the prompt may already hold; then the new name is
// typed and entered.
void PushName(const std::string& name, int clear) {
  PushRepeat(kKeyBackspace, clear);
  PushText(name);
  HeadlessPushKey(kKeyEnter);
}

class UndoTest : public ::testing::Test {
 protected:
  // Tests that loop call this again by hand, so that each pass gets a new editor with an empty
  // history. The directory is a member and stays the same for all passes.
  void SetUp() override {
    InstallHeadless();
    s = std::make_unique<EditorState>();
  }
  void Probe(std::function<void()> probe) { HeadlessPushProbe(std::move(probe)); }
  // Adds the keys that leave the program behind everything queued so far, so it must come last in
  // a test. The editor has to end through these keys with code 0, not by running out of script.
  void Run(const std::string& tail) {
    PushKeys({kKeyF10, 'y'});
    SetCommandTail(tail);
    EndProgram(RunZentile(*s));
    EXPECT_FALSE(HeadlessScriptExhausted());
    EXPECT_EQ(HeadlessExitCode(), 0);
  }

  TempDir dir;
  std::unique_ptr<EditorState> s;
};

// --- Each command: do, undo, redo ------------------------------------------

struct Command {
  const char* Name;
  std::function<void()> Setup;  // keys before the page is taken as it was
  std::function<void()> Do;     // the keys of the one step
};

// The cursor stands at 5,10 over the pattern page when Setup starts.
const Command kCommands[] = {
    {"typed character", [] {}, [] { PushKeys({'q'}); }},
    {"Insert", [] { PushKeys({'w', kKeyLeft, kKeyDown}); }, [] { PushKeys({kKeyInsert}); }},
    {"Delete", [] {}, [] { PushKeys({kKeyDelete}); }},
    {"pen paint", [] { PushKeys({kKeyPgDn}); }, [] { PushKeys({kKeyRight}); }},
    {"draw single", [] { PushKeys({kKeyF4, kKeyF1}); }, [] { PushKeys({kKeyRight}); }},
    {"draw double", [] { PushKeys({kKeyF4, kKeyF2}); }, [] { PushKeys({kKeyDown}); }},
    {"draw mixed", [] { PushKeys({kKeyF4, kKeyF3}); }, [] { PushKeys({kKeyLeft}); }},
    {"draw mixed other", [] { PushKeys({kKeyF4, kKeyF4}); }, [] { PushKeys({kKeyUp}); }},
    {"erase", [] { PushKeys({kKeyF4, kKeyF5}); }, [] { PushKeys({kKeyRight}); }},
    {"drag", [] { PushKeys({kKeyF4, kKeyF6}); }, [] { PushKeys({kKeyRight}); }},
    {"block paint", [] { PushKeys({kKeyF2, kKeyF1, '1', '4', kKeyEnter}); },
     [] {
       // The first Enter fixes one corner at the cursor and the arrows stretch the rectangle to
       // four rows of seven columns. All these keys together must give one step.
       PushKeys({kKeyF3, kKeyF1, kKeyEnter});
       PushRepeat(kKeyDown, 3);
       PushRepeat(kKeyRight, 6);
       PushKeys({kKeyEnter});
     }},
    {"cut", [] {},
     [] {
       // Here the second corner lies to the left of the first: from 5,10 to 7,6, so rows 5 to 7
       // and columns 6 to 10.
       PushKeys({kKeyF3, kKeyF2, kKeyEnter});
       PushRepeat(kKeyDown, 2);
       PushRepeat(kKeyLeft, 4);
       PushKeys({kKeyEnter});
     }},
    {"paste",
     [] {
       // The copy belongs to Setup because it leaves the page alone. The cursor then moves away,
       // since a paste over its own source would change nothing and fail the test.
       PushKeys({kKeyF3, kKeyF3, kKeyEnter});
       PushRepeat(kKeyDown, 4);
       PushRepeat(kKeyRight, 3);
       PushKeys({kKeyEnter, kKeyCtrlHome});
       PushRepeat(kKeyRight, 30);
     },
     [] {
       // The block is moved down two rows before Enter lays it, so undo has to bring back the
       // cursor from before the move as well.
       PushKeys({kKeyF3, kKeyF4});
       PushRepeat(kKeyDown, 2);
       PushKeys({kKeyEnter});
     }},
    {"load", [] {}, [] {
       PushKeys({kKeyF9, kKeyF2});
       PushName("BLOCK.BIN", 12);
     }},
    {"colour menu pen paint", [] { PushKeys({kKeyPgDn}); }, [] { PushKeys({kKeyF2, kKeyF2, '5', kKeyEnter}); }},
    {"fill", [] { PushKeys({kKeyF2, kKeyF1, '1', '4', kKeyEnter}); }, [] { PushKeys({kKeyF6, kKeyF2}); }},
    {"shape", [] {},
     [] {
       PushKeys({kKeyF5, kKeyF4, kKeyEnter});
       PushRepeat(kKeyDown, 2);
       PushKeys({kKeyEnter});
     }},
    // The pattern's cell at 5,10 has background 3.
    {"recolour", [] { PushKeys({kKeyF2, kKeyF2, '5', kKeyEnter}); },
     [] {
       // The number typed must be a background found in the rectangle, or the page would not
       // change. The cell at 5,10 has index 4 * 80 + 9 = 329 and attribute 329 * 37 % 255 + 1 =
       // 189, or 0xBD, which is background 3 with the blink bit set.
       PushKeys({kKeyF8, kKeyF4, kKeyF2, '3', kKeyEnter, kKeyEnter});
       PushRepeat(kKeyDown, 2);
       PushKeys({kKeyEnter});
     }},
};

TEST_F(UndoTest, EveryCommandIsUndoneToThePageBeforeAndRedoneToThePageAfter) {
  for (const bool hidden : {false, true}) {
    for (const Command& c : kCommands) {
      SCOPED_TRACE(std::string(c.Name) + (hidden ? ", status line hidden" : ", status line shown"));
      // The fixture has been set up once already, but each command needs an editor whose history
      // holds nothing of the one before.
      SetUp();
      WritePatternPage("PIC.BIN", 25);
      {
        ScreenBlock block;
        SizeBlock(block, 6, 3);
        // Eighteen cells for six columns by three rows, with characters from '1' to 'B', for the
        // load command to read.
        for (int i = 1; i <= 18; ++i) block.Words[i] = MakeCell('0' + i, 0x5A);
        ASSERT_EQ(WriteBlockFile("BLOCK.BIN", block, 6, 3), BlockWriteResult::Ok);
      }
      if (hidden) PushKeys({kKeyAltF1});
      PushGoto(5, 10);
      c.Setup();
      // The probes below fill and read these by reference. That works because Run, at the end of
      // this same pass, is what executes them.
      Snapshot before, after;
      int beeps = 0;
      std::size_t steps = 0;
      // Setup may have made steps of its own, such as the typed w before Insert, so the count is
      // taken after it and the command must add exactly one.
      Probe([&] {
        before = Take(*s);
        beeps = HeadlessBeeps();
        steps = s->History.Steps.size();
      });
      c.Do();
      Probe([&] { after = Take(*s); });
      PushKeys({kKeyAltZ});
      Probe([&] {
        // Without this check a command that did nothing would pass both the undo and the redo
        // comparison.
        EXPECT_NE(after.Page, before.Page) << "the command changed nothing";
        EXPECT_EQ(s->History.Steps.size(), steps + 1) << "the command is one step";
        EXPECT_TRUE(Take(*s).Page == before.Page) << "undo";
        EXPECT_EQ(s->CursorRow, before.Row);
        EXPECT_EQ(s->CursorColumn, before.Column);
        EXPECT_EQ(ScreenDifference(*s), "");
      });
      PushKeys({kKeyAltY});
      Probe([&] {
        EXPECT_TRUE(Take(*s).Page == after.Page) << "redo";
        EXPECT_EQ(s->CursorRow, after.Row);
        EXPECT_EQ(s->CursorColumn, after.Column);
        EXPECT_EQ(ScreenDifference(*s), "");
        // The count from before the command still holds, so neither the command, its undo nor its
        // redo beeped.
        EXPECT_EQ(HeadlessBeeps(), beeps);
      });
      Run("PIC.BIN");
    }
  }
}

TEST_F(UndoTest, AltBackspaceUndoesAsAltZDoes) {
  // Only the b is taken back: its cell is 0 again and the cursor returns to column 2, where the b
  // was typed.
  PushKeys({'a', 'b', kKeyAltBackspace});
  Probe([&] {
    EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('a', 7));
    EXPECT_EQ(PageCell(*s, 1, 2), 0);
    EXPECT_EQ(s->CursorColumn, 2);
  });
  Run("");
}

TEST_F(UndoTest, BothEndsOfTheHistoryBeepAndChangeNothing) {
  // With an empty history each of the three keys fails and beeps once.
  PushKeys({kKeyAltZ, kKeyAltBackspace, kKeyAltY});
  Probe([&] { EXPECT_EQ(HeadlessBeeps(), 3); });
  // The running count tells success from failure: redo with nothing undone makes it 4, the undo of
  // a leaves it at 4, a second undo makes it 5, the redo leaves it at 5 and a second redo makes it
  // 6.
  PushKeys({'a', kKeyAltY});
  Probe([&] { EXPECT_EQ(HeadlessBeeps(), 4) << "nothing undone, nothing to redo"; });
  PushKeys({kKeyAltZ});
  Probe([&] { EXPECT_EQ(HeadlessBeeps(), 4); });
  PushKeys({kKeyAltZ});
  Probe([&] {
    EXPECT_EQ(HeadlessBeeps(), 5);
    EXPECT_EQ(PageCell(*s, 1, 1), 0);
  });
  PushKeys({kKeyAltY});
  Probe([&] { EXPECT_EQ(HeadlessBeeps(), 5); });
  PushKeys({kKeyAltY});
  Probe([&] {
    EXPECT_EQ(HeadlessBeeps(), 6);
    EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('a', 7));
  });
  Run("");
}

TEST_F(UndoTest, TheStartUpPageIsTheBottom) {
  WritePatternPage("PIC.BIN", 25);
  // Two steps and three undos: the third finds the bottom and gives the one beep, so loading the
  // start-up page is no step of its own.
  PushKeys({'a', 'b', kKeyAltZ, kKeyAltZ, kKeyAltZ});
  Probe([&] {
    EXPECT_TRUE(Take(*s).Page == std::vector<Cell>(s->StartPage.begin(), s->StartPage.begin() + 80 * 25));
    EXPECT_EQ(PageCell(*s, 1, 1), PatternCell(0));
    EXPECT_EQ(HeadlessBeeps(), 1);
  });
  Run("PIC.BIN");
}

TEST_F(UndoTest, InsideAMenuTheKeysAreUnknown) {
  // The block, file, colour and draw menus each get Alt+Z at their prompt,
  // the selection gets it among its keys: no undo, no beep.
  PushKeys({'a'});
  // The a typed before gives undo something to take back, so an Alt+Z that got through would
  // remove it and lower Done.
  for (KeyCode menu : {kKeyF3, kKeyF9, kKeyF2, kKeyF4}) PushKeys({menu, kKeyAltZ});
  PushKeys({kKeyF3, kKeyF1, kKeyAltZ, kKeyAltY, kKeyEsc});
  Probe([&] {
    EXPECT_EQ(PageCell(*s, 1, 2), 0) << "nothing was typed after the a";
    EXPECT_EQ(PageCell(*s, 1, 1), MakeCell('a', 7));
    EXPECT_EQ(HeadlessBeeps(), 0);
    EXPECT_EQ(s->History.Done, 1u);
  });
  Run("");
}

TEST_F(UndoTest, UndoOnTheCoveredBottomRowShowsOnceTheStatusLineIsHidden) {
  // A paste reaching row 25 under the status line, undone there; hiding the
  // status line then shows the row as it was, and redo then brings it back.
  WritePatternPage("PIC.BIN", 25);
  // Copies three rows of two columns from 1,1. Pasted at 24,40, its second row lands on row 25, so
  // 25,40 receives the pattern's index 80, the start of row 2.
  PushKeys({kKeyF3, kKeyF3, kKeyEnter, kKeyDown, kKeyDown, kKeyRight, kKeyEnter});
  PushGoto(24, 40);
  PushKeys({kKeyF3, kKeyF4, kKeyEnter});
  Probe([&] { EXPECT_EQ(PageCell(*s, 25, 40), PatternCell(80)); });
  // The order matters: the undo happens while row 25 is covered, and only then is the status line
  // hidden, so what appears must be the undone row.
  PushKeys({kKeyAltZ, kKeyAltF1});
  Probe([&] {
    EXPECT_EQ(PageCell(*s, 25, 40), PatternCell(24 * 80 + 39));
    EXPECT_EQ(ShownCellAt(25, 40).Character, CellCharacter(PatternCell(24 * 80 + 39)));
    EXPECT_EQ(ScreenDifference(*s), "");
  });
  PushKeys({kKeyAltY});
  Probe([&] {
    EXPECT_EQ(ShownCellAt(25, 40).Character, CellCharacter(PatternCell(80)));
    EXPECT_EQ(ScreenDifference(*s), "");
  });
  // Shown again, the row typed on while hidden is undone behind the status
  // line, and hiding it once more shows that.
  PushKeys({kKeyCtrlEnd, 'Z', kKeyAltF1, kKeyAltZ, kKeyAltF1});
  Probe([&] {
    EXPECT_EQ(PageCell(*s, 25, 80), PatternCell(25 * 80 - 1));
    EXPECT_EQ(ScreenDifference(*s), "");
  });
  Run("PIC.BIN");
}

TEST_F(UndoTest, RecoveryAfterUndosSavesThePageAsItIsNow) {
  PushKeys({'a', 'b', 'c', kKeyAltZ});
  HeadlessPushHangup();
  Run("");
  EXPECT_EQ(HeadlessHangupLine(), "zentile: page saved to ZENTILE.SAV");
  const std::string saved = dir.Read("ZENTILE.SAV");
  // Two bytes come before the cells, and each cell takes two: 2 + 2 * 80 * 25 = 4002.
  ASSERT_EQ(saved.size(), 2u + 2 * 80 * 25);
  // Each cell is its character and then its attribute, 7 here; the third is zero because the c was
  // undone. The literal is split since \x07b would be read as one hex escape, and the length is
  // given because the text contains zeros.
  EXPECT_EQ(saved.substr(2, 6), std::string("a\x07" "b\x07" "\0\0", 6));
}

TEST_F(UndoTest, RecoveryAfterUndoingEverythingSavesNothing) {
  // As many undos as steps bring the page back to its start, so the hang-up writes no line.
  PushKeys({'a', 'b', kKeyAltZ, kKeyAltZ});
  HeadlessPushHangup();
  Run("");
  EXPECT_EQ(HeadlessHangupLine(), "");
}

// --- Random work, undone to the start and redone ---------------------------

// One random command's keys: moves, typing, the pen, drawing, the blocks,
// the colour menu and the status line.
void PushRandomCommand(std::mt19937& random) {
  static constexpr KeyCode kArrows[] = {kKeyUp, kKeyDown, kKeyLeft, kKeyRight};
  const auto arrow = [&] { return kArrows[random() % 4]; };
  // Of the 14 equally likely values, moves, typing and rectangles have two each; 13 falls to the
  // default and toggles the status line.
  switch (random() % 14) {
    case 0:
    case 1:
      PushRepeat(arrow(), 1 + static_cast<int>(random() % 6));
      break;
    case 2:
    case 3:
      HeadlessPushKey(static_cast<KeyCode>(1 + random() % 255));
      break;
    case 4:
      PushKeys({kKeyDelete});
      break;
    case 5:
      PushKeys({kKeyInsert});
      break;
    case 6:
      // The pen goes down for two moves and is lifted again, so that the arrows of later commands
      // do not paint.
      PushKeys({kKeyPgDn, arrow(), arrow(), kKeyPgUp});
      break;
    case 7:
      // The codes of the function keys run downwards, so subtracting 0 to 5 from F1 gives F1 to
      // F6, the six draw modes. The last F4 leaves drawing.
      PushKeys({kKeyF4, static_cast<KeyCode>(kKeyF1 - random() % 6), arrow(), arrow(), arrow(), kKeyF4});
      break;
    case 8:
    case 9: {
      // Paint, cut or copy of a small rectangle.
      PushKeys({kKeyF3, static_cast<KeyCode>(kKeyF1 - random() % 3), kKeyEnter});
      // Each of the two stretches may be 0 long, and opposite arrows cancel out, so a rectangle of
      // a single cell occurs too.
      PushRepeat(arrow(), static_cast<int>(random() % 8));
      PushRepeat(arrow(), static_cast<int>(random() % 8));
      PushKeys({kKeyEnter});
      break;
    }
    case 10:
      PushKeys({kKeyF3, kKeyF4});
      PushRepeat(arrow(), static_cast<int>(random() % 5));
      PushKeys({kKeyEnter});
      break;
    case 11:
      PushKeys({kKeyF2, random() % 2 ? kKeyF1 : kKeyF2, static_cast<KeyCode>('0' + random() % 8), kKeyEnter});
      break;
    case 12:
      PushKeys({kKeyPgDn, kKeyF2, kKeyEsc, kKeyPgUp});
      break;
    default:
      PushKeys({kKeyAltF1});
      break;
  }
}

TEST_F(UndoTest, RandomWorkUndoneToTheStartAndRedoneInEveryFormShownAndHidden) {
  // A failure names its seed; ZEN_UNDO_SEED=N replays that run.
  const char* replay = std::getenv("ZEN_UNDO_SEED");
  // Text that is no number gives seed 0. When replaying, all ten passes use the given seed, so the
  // failing form is among them; otherwise each pass takes the next seed after base.
  const unsigned base = replay ? static_cast<unsigned>(std::strtoul(replay, nullptr, 10)) : std::random_device{}();
  unsigned run = 0;
  struct Form {
    const char* Option;
    int Lines;
  };
  for (const Form form : {Form{"", 25}, Form{"/43", 43}, Form{"/50", 50}, Form{"/30", 30}, Form{"/60", 60}}) {
    for (const bool hidden : {false, true}) {
      const unsigned seed = replay ? base : base + run++;
      SCOPED_TRACE("form '" + std::string(form.Option) + "' hidden " + std::to_string(hidden) + " seed " +
                   std::to_string(seed));
      SetUp();
      WritePatternPage("PIC.BIN", form.Lines);
      std::mt19937 random(seed);
      if (hidden) PushKeys({kKeyAltF1});
      Snapshot start, end;
      Probe([&] { start = Take(*s); });
      for (int i = 0; i < 2000; ++i) PushRandomCommand(random);
      int beeps = 0;
      // The number of undos is known only once the random keys have been worked through, so this
      // probe queues them itself and each inner probe queues what follows it. Run cannot be used
      // here: its quit keys would stand in front of the keys queued later.
      Probe([&] {
        end = Take(*s);
        ASSERT_LE(s->History.Steps.size(), 2000u);
        ASSERT_GT(s->History.Steps.size(), 500u);
        // A history over its limit would have lost steps, and undo could then not reach the start.
        ASSERT_LT(HistoryBytes(s->History), s->History.ByteLimit) << "nothing dropped";
        // The status line comes and goes meanwhile: the bottom row and its
        // saved copy must stay one, or a toggle would change the page.
        for (std::size_t i = 0; i < s->History.Steps.size(); ++i) {
          HeadlessPushKey(kKeyAltZ);
          if (i % 7 == 3) HeadlessPushKey(kKeyAltF1);
        }
        beeps = HeadlessBeeps();
        // One undo more than there are steps. It must beep and change nothing, which shows that
        // the loop went exactly to the bottom.
        HeadlessPushKey(kKeyAltZ);
        Probe([&] {
          EXPECT_TRUE(Take(*s).Page == start.Page) << "undone to the start";
          EXPECT_EQ(HeadlessBeeps(), beeps + 1);
          EXPECT_EQ(ScreenDifference(*s), "");
          // Undone steps stay in Steps, so its size still gives the number of redos needed.
          for (std::size_t i = 0; i < s->History.Steps.size(); ++i) {
            HeadlessPushKey(kKeyAltY);
            if (i % 5 == 2) HeadlessPushKey(kKeyAltF1);
          }
          Probe([&] {
            EXPECT_TRUE(Take(*s).Page == end.Page) << "redone to the end";
            EXPECT_EQ(ScreenDifference(*s), "");
            // The quit keys are queued by the innermost probe, behind the last of the redo keys.
            PushKeys({kKeyF10, 'y'});
          });
        });
      });
      SetCommandTail("PIC.BIN " + std::string(form.Option));
      EndProgram(RunZentile(*s));
      EXPECT_FALSE(HeadlessScriptExhausted());
      EXPECT_EQ(HeadlessExitCode(), 0);
    }
  }
}

}  // namespace
