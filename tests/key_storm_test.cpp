// Tens of thousands of random keys through the whole editor, on every screen
// form, checking after each key what must always hold.
#include <gtest/gtest.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/art_bytes.h"
#include "support/headless_run.h"
#include "support/storm_seeds.h"

namespace {

// Every key the editor knows, and some it does not.
const KeyCode kKnownKeys[] = {
    kKeyUp, kKeyDown, kKeyLeft, kKeyRight, kKeyHome, kKeyEnd, kKeyCtrlHome, kKeyCtrlEnd,
    kKeyPgUp, kKeyPgDn, kKeyInsert, kKeyDelete, kKeyAltX, kKeyAltC, kKeyAltF1,
    kKeyAltZ, kKeyAltY, kKeyAltBackspace,
    kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8, kKeyF9, kKeyF10,
    kKeyShiftF1, kKeyShiftF1 - 9, kKeyAltComma, kKeyAltPeriod, kKeyAltG, kKeyAltH,
    kKeyEnter, kKeyEsc, kKeyBackspace, kKeyTab, 'y', 'Y', 'n', '0', '5', '7', '9', -1, -200,
};

KeyCode RandomKey(std::mt19937& random) {
  switch (random() % 4) {
    case 0: return static_cast<KeyCode>(1 + random() % 255);
    case 1: return static_cast<KeyCode>(-static_cast<int>(random() % 140));
    default: return kKnownKeys[random() % std::size(kKnownKeys)];
  }
}

struct StormResult {
  int Violations = 0;
  std::string FirstViolation;
  bool BottomRowChecked = false;
  int ProbesRun = 0;
};

void Check(StormResult& result, bool ok, const std::string& what) {
  if (ok) return;
  if (result.Violations++ == 0) result.FirstViolation = what;
}

// The bottom line, once the status line is hidden, shows the page's bottom row.
void CheckBottomRow(EditorState& s, StormResult& result) {
  result.BottomRowChecked = true;
  for (int column = 1; column <= kColumns; ++column) {
    if (s.CursorRow == s.Geometry.LineCount && s.CursorColumn == column) continue;  // the marker
    bool axisMark = false;  // the symmetry's marks are the screen's alone, as the marker is
    for (const CellWrite& mark : SymmetryMarkCells(s)) axisMark = axisMark || (mark.Row == s.Geometry.LineCount && mark.Column == column);
    if (axisMark) continue;
    const Cell cell = PageCell(s, s.Geometry.LineCount, column);
    const Attribute attribute = CellAttribute(cell);
    const ShownCell shown = ShownCellAt(s.Geometry.LineCount, column);
    const bool same = shown.Character == CellCharacter(cell) && shown.Foreground == (attribute & 15) &&
                      shown.Background == (s.GraphicsMode ? attribute >> 4 : (attribute >> 4) & 7);
    Check(result, same, "bottom row differs from the page at column " + std::to_string(column));
  }
}

StormResult RunStorm(const std::string& tail, unsigned seed, int keys, bool hideStatusFirst) {
  TempDir directory;  // saves made by the storm land here
  auto state = std::make_unique<EditorState>();
  EditorState& s = *state;
  StormResult result;
  InstallHeadless();
  SetCommandTail(tail);
  std::mt19937 random(seed);
  if (hideStatusFirst) HeadlessPushKey(kKeyAltF1);
  KeyCode previous = 0;
  for (int i = 0; i < keys; ++i) {
    HeadlessPushProbe([&s, &result] {
      ++result.ProbesRun;
      Check(result, s.CursorColumn >= 1 && s.CursorColumn <= kColumns, "cursor column outside the page");
      Check(result, s.CursorRow >= 1 && s.CursorRow <= s.LastRow, "cursor row outside the rows it may reach");
      Check(result, s.LastRow == (s.StatusShown ? s.Geometry.LineCount - 1 : s.Geometry.LineCount), "LastRow out of step");
    });
    KeyCode key = RandomKey(random);
    // The storm must not answer the quit question itself.
    while (previous == kKeyF10 && (key == 'y' || key == 'Y')) key = RandomKey(random);
    HeadlessPushKey(key);
    previous = key;
  }
  // Leave any dialogue; in the loop itself an Esc only places a character.
  for (int i = 0; i < 3; ++i) HeadlessPushKey(kKeyEsc);
  HeadlessPushProbe([&s, &result] {
    if (s.StatusShown) HeadlessPushKey(kKeyAltF1);
    HeadlessPushProbe([&s, &result] { CheckBottomRow(s, result); });
    HeadlessPushKey(kKeyF10);
    HeadlessPushKey('y');
  });
  EndProgram(RunZentile(s));
  Check(result, HeadlessExitCode() == 0, "F10 y did not end the program with code 0");
  Check(result, !HeadlessScriptExhausted(), "the program did not end with the script");
  Check(result, ScreenRows() == 25 && !ScreenIsGraphics(), "exit did not restore the 80 x 25 text form");
  return result;
}

}  // namespace

TEST(KeyStorm, EveryFormWithTheStatusLineShownAndHidden) {
  // A failure names its seed; ZEN_STORM_SEED=N replays that run.
  const StormSeeds seeds = ChooseStormSeeds("KeyStorm", 20250101);
  for (const unsigned base : seeds.Bases) {
    unsigned run = 0;
    for (const char* tail : {"", "/43", "/50", "/30", "/60"}) {
      for (const bool hidden : {false, true}) {
        const unsigned seed = StormSeed(seeds, base, run++);
        const StormResult result = RunStorm(tail, seed, 20000, hidden);
        EXPECT_EQ(result.Violations, 0) << "tail '" << tail << "' hidden " << hidden << " seed " << seed
                                        << ": " << result.FirstViolation;
        EXPECT_TRUE(result.BottomRowChecked) << "seed " << seed;
        EXPECT_GE(result.ProbesRun, 20000) << "the editor stopped reading keys early, seed " << seed;
      }
    }
  }
}

namespace {

// The canvas's own keys besides those of every page.
const KeyCode kCanvasKeys[] = {kKeyAltU, kKeyAltD, kKeyAltPgUp, kKeyAltPgDn, kKeyAltS};

// An uncompressed XBin of width x rows cells, letters in colours.
std::string CanvasFile(int width, int rows) {
  std::string bytes = XbinHeader(width, rows);
  for (int i = 0; i < width * rows; ++i) {
    bytes += static_cast<char>('a' + i % 26);
    bytes += static_cast<char>(1 + i % 0x7F);
  }
  return bytes;
}

// Every cell of the view as the page holds it, the cursor's marker and the
// symmetry's marks passed over: they are the screen's alone.
bool ViewShowsPage(const EditorState& s) {
  const CellWrites marks = SymmetryMarkCells(s);
  const auto marked = [&marks](int row, int column) {
    return std::any_of(marks.begin(), marks.end(),
                       [&](const CellWrite& mark) { return mark.Row == row && mark.Column == column; });
  };
  for (int screenRow = 1; screenRow <= ViewRows(s); ++screenRow) {
    for (int screenColumn = 1; screenColumn <= kColumns; ++screenColumn) {
      int row = 0;
      int column = 0;
      if (!CellOfScreen(s, screenRow, screenColumn, row, column)) continue;
      if ((row == s.CursorRow && column == s.CursorColumn) || marked(row, column)) continue;
      const Cell cell = PageCell(s, row, column);
      const ShownCell shown = ShownCellAt(screenRow, screenColumn);
      if (shown.Character != CellCharacter(cell) || shown.Foreground != (CellAttribute(cell) & 15)) return false;
    }
  }
  return true;
}

StormResult RunCanvasStorm(unsigned seed, int keys) {
  TempDir directory;
  {
    const std::string bytes = CanvasFile(130, 70);
    std::FILE* file = std::fopen("WIDE.XB", "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  auto state = std::make_unique<EditorState>();
  EditorState& s = *state;
  StormResult result;
  InstallHeadless();
  SetCommandTail("WIDE.XB");
  std::mt19937 random(seed);
  KeyCode previous = 0;
  for (int i = 0; i < keys; ++i) {
    // Now and then the dialogues are left (three Escs leave any of them;
    // in the loop an Esc only places a character) and the screen is looked
    // at: a dialogue covers the view while it waits.
    const bool look = i % 500 == 499;
    if (look) {
      for (int j = 0; j < 3; ++j) HeadlessPushKey(kKeyEsc);
    }
    HeadlessPushProbe([&s, &result, look] {
      ++result.ProbesRun;
      const PageGeometry& g = s.Geometry;
      Check(result, IsCanvas(g) && g.Width == 130 && PageRows(g) == 70, "the canvas changed its shape");
      Check(result, s.CursorColumn >= 1 && s.CursorColumn <= g.Width, "cursor column outside the canvas");
      Check(result, s.CursorRow >= 1 && s.CursorRow <= PageRows(g), "cursor row outside the canvas");
      Check(result, s.LastRow == PageRows(g), "a canvas row the cursor may not reach");
      int row = 0;
      int column = 0;
      // A prompt that borrows the bottom row may cover the cursor's cell
      // while it waits; back in the loop the view has it again.
      if (look) Check(result, ScreenOfCell(s, s.CursorRow, s.CursorColumn, row, column), "the cursor out of view");
      if (look) Check(result, ViewShowsPage(s), "the view does not show the page");
    });
    KeyCode key = random() % 8 == 0 ? kCanvasKeys[random() % std::size(kCanvasKeys)] : RandomKey(random);
    while (previous == kKeyF10 && (key == 'y' || key == 'Y')) key = RandomKey(random);
    HeadlessPushKey(key);
    previous = key;
  }
  for (int i = 0; i < 3; ++i) HeadlessPushKey(kKeyEsc);
  HeadlessPushKey(kKeyF10);
  HeadlessPushKey('y');
  EndProgram(RunZentile(s));
  Check(result, HeadlessExitCode() == 0, "F10 y did not end the program with code 0");
  return result;
}

}  // namespace

TEST(KeyStorm, ACanvasWiderAndTallerThanTheScreen) {
  const StormSeeds seeds = ChooseStormSeeds("KeyStorm canvas", 20270103);
  for (const unsigned base : seeds.Bases) {
    const unsigned seed = StormSeed(seeds, base, 0);
    const StormResult result = RunCanvasStorm(seed, 20000);
    EXPECT_EQ(result.Violations, 0) << "seed " << seed << ": " << result.FirstViolation;
    EXPECT_GE(result.ProbesRun, 20000) << "the editor stopped reading keys early, seed " << seed;
  }
}
