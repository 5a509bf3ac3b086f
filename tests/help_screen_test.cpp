// The help screen: it tells of every key the loop knows and no other, it
// fits one 80 x 25 screen, and the screen comes back exactly.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "console/backend.h"
#include "support/headless_run.h"

namespace {

TEST(HelpScreen, TellsOfEveryKeyOfTheCommandTableAndOfNoOther) {
  std::set<KeyCode> told;
  for (const HelpEntry& entry : kKeyHelp)
    for (KeyCode key : entry.Keys)
      if (key != 0) told.insert(key);
  for (int code = -255; code < 0; ++code) {
    const auto key = static_cast<KeyCode>(code);
    EXPECT_EQ(told.count(key) == 1, CommandForKey(key) != nullptr) << "key " << code;
  }
  for (const HelpEntry& entry : kOtherHelp)
    for (KeyCode key : entry.Keys) EXPECT_EQ(key, 0) << entry.Shown;
}

TEST(HelpScreen, FitsOneScreenOf80By25) {
  EXPECT_LE(std::max(kKeyHelp.size(), kOtherHelp.size()) + 2, 25u);
  std::vector<HelpEntry> all(kKeyHelp.begin(), kKeyHelp.end());
  all.insert(all.end(), kOtherHelp.begin(), kOtherHelp.end());
  for (const HelpEntry& entry : all) {
    EXPECT_LE(std::string(entry.Shown).size(), 12u) << entry.Shown;
    EXPECT_LE(std::string(entry.Action).size(), 26u) << entry.Action;  // and a blank before the next column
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
    std::string title, shownAfterScroll;
    auto s = RunEditorScript([&] {
      if (hidden) PushKeys({kKeyAltF1});
      PushGoto(7, 9);
      HeadlessPushProbe([&] { before = Screen(); });
      PushKeys({kKeyAltH});
      HeadlessPushProbe([&] { title = ScreenRowText(1, 2, 8); });
      PushKeys({kKeyDown, kKeyPgDn, kKeyEnd, kKeyHome});
      HeadlessPushProbe([&] { shownAfterScroll = ScreenRowText(1, 2, 8); });
      PushKeys({'q'});  // closes, and is not typed
      HeadlessPushProbe([&] { after = Screen(); });
      PushKeys({kKeyF10, 'y'});
    }, "PAGE.BIN");
    EXPECT_EQ(title, "ZENTILE");
    EXPECT_EQ(shownAfterScroll, "ZENTILE") << "the scroll keys keep the help open";
    EXPECT_TRUE(before == after);
    EXPECT_EQ(PageCell(*s, 7, 9), DistinctCell(7, 9)) << "the closing key typed nothing";
    EXPECT_EQ(s->History.Steps.size(), 0u);
  }
}

}  // namespace
