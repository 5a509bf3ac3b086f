// The help screen: it tells of every key the loop binds and of no other, of
// every menu's labels, each line fits 80 columns, it scrolls to its last line,
// and the screen comes back exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string_view>
#include <vector>

#include "console/backend.h"
#include "support/headless_run.h"

namespace {

// Splits at blanks, and a run of blanks gives no empty words. The min matters for the last word:
// find returns npos there, and npos + 1 would wrap to 0 and start the loop again without end.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// Checks both directions: each binding must have a help line, and each key named in the key lines
// must be bound. The set of bound names gathered in the first loop serves the two loops after it.
TEST(HelpScreen, TellsOfEveryKeyOfTheCommandTableAndOfNoOther) {
  const std::vector<HelpLine> lines = HelpLines(EditorCommands(), LoopKeyBindings());
  std::set<std::string> bound;
  for (const KeyBinding& binding : LoopKeyBindings()) {
    const NamedCommand* command = FindCommand(binding.Command);
    ASSERT_NE(command, nullptr) << binding.Command;
    const std::string name = KeyName(binding.Key);
    ASSERT_FALSE(name.empty()) << "key " << binding.Key << " has no name in the help";
    bound.insert(name);
    // The key stands on the line where its command's description begins.
    bool told = false;
    for (const HelpLine& line : lines) {
      const std::vector<std::string> keys = Words(line.Keys);
      const bool names = std::find(keys.begin(), keys.end(), name) != keys.end();
      // A help line may hold just the beginning of a longer description, so the description has to
      // start with the line's text, not equal it.
      told = told || (names && std::string_view(command->Description).starts_with(line.What));
    }
    EXPECT_TRUE(told) << name << " for " << binding.Command;
  }
  // Asks the look-up itself about the negative key codes, so a key that runs a command but is
  // absent from LoopKeyBindings is caught too.
  for (int code = -255; code < 0; ++code) {
    const auto key = static_cast<KeyCode>(code);
    if (CommandForKey(key) == nullptr) continue;
    EXPECT_EQ(bound.count(KeyName(key)), 1u) << "key " << code;
  }
  // The key lines, up to the menus' heading, name bound keys only.
  for (const HelpLine& line : lines) {
    // This test must come before the next one, which would pass over the Menus heading like any
    // other and let the loop run on into the menus' lines.
    if (line.Heading && line.Keys == "Menus") break;
    if (line.Heading) continue;
    for (const std::string& key : Words(line.Keys)) EXPECT_EQ(bound.count(key), 1u) << key;
  }
}

TEST(HelpScreen, TellsOfEveryMenuLabelFromTheMenusTables) {
  std::string all;
  // The blank between the lines lets a label that is broken at a blank over two lines still be
  // found whole.
  for (const HelpLine& line : HelpLines(EditorCommands(), LoopKeyBindings())) all += line.What + " ";
  for (const Menu* menu : {&kColorMenu, &kBlockMenu, &kDrawMenu, &kShapeMenu, &kFillMenu, &kTransformMenu,
                           &kRecolorMenu, &kFileMenu}) {
    for (const MenuItem& item : menu->Items) {
      if (item.Label.empty()) continue;
      EXPECT_NE(all.find(item.Label), std::string::npos) << item.Label;
    }
  }
}

TEST(HelpScreen, EveryLineFits80Columns) {
  for (const HelpLine& line : HelpLines(EditorCommands(), LoopKeyBindings())) {
    // 14 columns for the keys, one blank and 65 for the text make exactly 80.
    EXPECT_LE(line.Keys.size(), 14u) << line.Keys;
    EXPECT_LE(line.What.size(), 65u) << line.What;  // after the keys and a blank
  }
}

std::vector<ShownCell> Screen() {
  std::vector<ShownCell> cells;
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) cells.push_back(ShownCellAt(row, column));
  return cells;
}

TEST(HelpScreen, ShowsOverThePageAndGivesTheScreenBackExactly) {
  for (const bool hidden : {false, true}) {
    SCOPED_TRACE(hidden ? "status line hidden" : "status line shown");
    TempDir dir;
    dir.Write("PAGE.BIN", DistinctPageFile());
    std::vector<ShownCell> before, after;
    std::string title, shownAfterScroll, lastShown;
    auto s = RunEditorScript([&] {
      if (hidden) PushKeys({kKeyAltF1});
      // The cursor waits on the cell that is checked at the end, where a typed q would land.
      PushGoto(7, 9);
      HeadlessPushProbe([&] { before = Screen(); });
      PushKeys({kKeyAltH});
      HeadlessPushProbe([&] { title = ScreenRowText(1, 2, 8); });
      PushKeys({kKeyDown, kKeyPgDn, kKeyEnd});
      // The text begins in column 16, after the 14 columns of keys and the blank, and row 24 must
      // hold the last help line once End is pressed.
      HeadlessPushProbe([&] { lastShown = ScreenRowText(24, 16, 80); });
      PushKeys({kKeyHome});
      HeadlessPushProbe([&] { shownAfterScroll = ScreenRowText(1, 2, 8); });
      PushKeys({'q'});  // closes, and is not typed
      HeadlessPushProbe([&] { after = Screen(); });
      PushKeys({kKeyF10, 'y'});
    }, "PAGE.BIN");
    EXPECT_EQ(title, "ZENTILE");
    EXPECT_EQ(shownAfterScroll, "ZENTILE") << "the scroll keys keep the help open";
    const std::vector<HelpLine> lines = HelpLines(EditorCommands(), LoopKeyBindings());
    // The row was read out to column 80, so only as many characters as the line has are compared.
    EXPECT_EQ(lastShown.substr(0, lines.back().What.size()), lines.back().What) << "End shows the last line";
    EXPECT_TRUE(before == after);
    EXPECT_EQ(PageCell(*s, 7, 9), DistinctCell(7, 9)) << "the closing key typed nothing";
    EXPECT_EQ(s->History.Steps.size(), 0u);
  }
}

}  // namespace
