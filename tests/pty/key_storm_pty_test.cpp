// The real editor in a terminal under a storm of keys, random bytes and
// sequences, on every screen form: it must neither crash nor hang, and F10 Y
// must still end it with the terminal as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"
#include "support/storm_seeds.h"
#include "pty/support/xterm_keys.h"

namespace {

// What xterm sends for every key the editor knows. Nothing here answers the
// quit question: 'y' and 'Y' never appear in the storm.
// The order is part of a seed's replay: new entries go at the end.
const char* const kSequences[] = {
    xterm::kF1, xterm::kF2, xterm::kF3, xterm::kF4, xterm::kF5, xterm::kF6, xterm::kF7, xterm::kF8,
    xterm::kF9, xterm::kF10, xterm::kUp, xterm::kDown, xterm::kRight, xterm::kLeft, xterm::kHome,
    xterm::kEnd, xterm::kInsert, xterm::kDelete, xterm::kPageUp, xterm::kPageDown, xterm::kCtrlHome,
    xterm::kCtrlEnd,
    "\x1bx", "\x1b" "c",  // Alt+X, Alt+C
    xterm::kAltF1,
    "\x1b" "1", "\x1b" "5",  // Alt+1, Alt+5
    xterm::kEnter, xterm::kBackspace, xterm::kTab,
    "0", "7", "n", "\xc3\xa9", "\xe2\x94\x80",  // plain keys, UTF-8 e acute, a line
    // A terminal's answers, and sequences cut short.
    "\x1b[99;1R", "\x1b[?1;2c", "\x1b[<0;1;1M", "\x1bO", "\x1b[",
};

std::string RandomKeys(std::mt19937& random, int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) {
    if (random() % 3 == 0) {
      unsigned char byte = static_cast<unsigned char>(random() % 256);
      while (byte == 0x1b || byte == 'y' || byte == 'Y') byte = static_cast<unsigned char>(random() % 256);
      bytes += static_cast<char>(byte);
    } else {
      bytes += kSequences[random() % std::size(kSequences)];
    }
  }
  return bytes;
}

}  // namespace

TEST(KeyStormPty, EveryFormShownAndHiddenSurvivesAndQuits) {
  const StormSeeds seeds = ChooseStormSeeds("KeyStormPty", 20250101);
  struct Form { const char* option; int rows; } forms[] = {
      {nullptr, 25}, {"/43", 25}, {"/50", 50}, {"/30", 30}, {"/60", 24},
  };
  for (const unsigned base : seeds.Bases) {
    unsigned run = 0;
    for (const Form& form : forms) {
      for (const bool hidden : {false, true}) {
        const unsigned seed = StormSeed(seeds, base, run++);
        SCOPED_TRACE("form " + std::string(form.option ? form.option : "25") + " hidden " +
                     std::to_string(hidden) + " seed " + std::to_string(seed));
        ScratchDir directory;
        std::vector<std::string> args;
        if (form.option) args.push_back(form.option);
        PtySession editor(ZENTILE_BIN, args, OptionsIn(directory, form.rows));
        ASSERT_TRUE(editor.WaitFor([&] { return editor.AltScreen(); }, 10000));
        if (hidden) editor.Type(xterm::kAltF1);
        std::mt19937 random(seed);
        for (int burst = 0; burst < 400 && !editor.Exited(); ++burst) {
          editor.Type(RandomKeys(random, 1 + static_cast<int>(random() % 8)));
          editor.WaitQuiet(5, 2000);
        }
        ASSERT_FALSE(editor.Exited()) << "the editor ended during the storm";
        // Leave any dialogue, then quit. A pause after each key lets the
        // editor take it before the next comes, so that none is dropped as
        // typed while it was busy, and each Esc is a read of its own. Y waits
        // for what F10 drew: the editor writes only from its read.
        for (int i = 0; i < 3; ++i) {
          editor.WaitQuiet(120, 3000);
          editor.Type(xterm::kEscape);
        }
        editor.WaitQuiet(120, 3000);
        const std::size_t beforeQuestion = editor.RawOutput().size();
        editor.Type(xterm::kF10);
        editor.WaitFor([&] { return editor.RawOutput().size() > beforeQuestion; }, 3000);
        editor.Type("y");
        EXPECT_EQ(editor.WaitExit(10000), 0);
        EXPECT_TRUE(editor.Cooked());
        EXPECT_FALSE(editor.AltScreen());
        EXPECT_TRUE(editor.CursorVisible());
      }
    }
  }
}
