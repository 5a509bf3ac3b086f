// What a TERM name says when terminfo has no entry for it.
#include <gtest/gtest.h>

#include <string_view>

#include "console/terminal_front.h"

namespace {

// The three answers are checked separately because they do not follow from one another:
// "xterm-mono" lacks colour yet is xterm-like, and "no-such-terminal" has no known colours without
// being refused.
TEST(TerminalNames, ColourFamiliesAreKnownByNameAndMonochromeOnesAreNot) {
  const struct {
    std::string_view Term;
    // A "-256color" ending is enough for 256 even with an unknown family, as "something-256color"
    // shows, while plain "xterm" gets 8.
    int Colours;       // 0: not taken as a colour terminal
    bool LacksColour;  // refused even with COLORTERM
    // The name has to begin with the family: "screen.xterm-256color" holds "xterm" further on and
    // does not count. Nor does a longer word such as "xtermish".
    bool XtermLike;    // gets xterm's private modes
  } cases[] = {
      {"xterm-kitty", 256, false, true},
      {"kitty", 256, false, false},
      {"alacritty", 256, false, false},
      {"alacritty-direct", 256, false, false},
      {"foot", 256, false, false},
      {"foot-extra", 256, false, false},
      {"wezterm", 256, false, false},
      {"xterm-ghostty", 256, false, true},
      {"contour", 256, false, false},
      {"xterm", 8, false, true},
      {"xterm-256color", 256, false, true},
      {"screen.xterm-256color", 256, false, false},
      {"tmux-256color", 256, false, false},
      {"rxvt-unicode", 8, false, false},
      {"linux", 8, false, false},
      {"st-256color", 256, false, false},
      {"something-256color", 256, false, false},
      {"putty-16color", 16, false, false},
      {"dumb", 0, true, false},
      {"vt100", 0, true, false},
      {"vt220", 0, true, false},
      {"vt52", 0, true, false},
      {"vt102-nsgr", 0, true, false},
      {"xterm-mono", 0, true, true},
      {"linux-m", 0, true, false},
      {"rxvt-bw", 0, true, false},
      {"", 0, true, false},
      {"no-such-terminal", 0, false, false},
      {"xtermish", 0, false, false},
      {"vtx", 0, false, false},
  };
  for (const auto& c : cases) {
    // Each check prints the name, since one loop covers the whole table.
    EXPECT_EQ(ColoursOfTerminalName(c.Term), c.Colours) << c.Term;
    EXPECT_EQ(TerminalNameLacksColour(c.Term), c.LacksColour) << c.Term;
    EXPECT_EQ(TerminalNameIsXtermLike(c.Term), c.XtermLike) << c.Term;
  }
}

}  // namespace
