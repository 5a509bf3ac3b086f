// What a TERM name says when terminfo has nothing to say: over ssh the
// newer terminals' names often have no entry on the host, and the name of
// a family is all there is to go by.
#include "console/terminal_front.h"

#include <algorithm>
#include <string_view>

namespace {

struct TerminalFamily {
  std::string_view Name;  // the part of TERM before the first '-' or '.'
  int Colours;
};

// Families whose every member shows colours; the counts are what their own
// terminfo entries give.
constexpr TerminalFamily kColourFamilies[] = {
    {"xterm", 8},       // and the many that call themselves xterm-something
    {"kitty", 256},     {"alacritty", 256}, {"foot", 256},   {"wezterm", 256},
    {"contour", 256},   {"ghostty", 256},   {"rio", 256},    {"konsole", 256},
    {"gnome", 256},     {"vte", 256},       {"iterm2", 256}, {"mintty", 256},
    {"st", 8},          {"rxvt", 8},        {"putty", 8},    {"tmux", 8},
    {"screen", 8},      {"linux", 8},       {"ansi", 8},     {"cygwin", 8},
};

// Name endings that say the colour count whatever the family.
constexpr TerminalFamily kColourEndings[] = {
    {"-256color", 256}, {"-direct", 256}, {"-truecolor", 256}, {"-24bit", 256},
    {"-88color", 88},   {"-16color", 16}, {"-color", 8},
    {"-kitty", 256},    {"-ghostty", 256},
};

// Name endings of the monochrome variants terminfo conventionally has.
constexpr std::string_view kMonochromeEndings[] = {"-mono", "-m", "-bw"};

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

bool TerminalNameLacksColour(std::string_view term) {
  if (term.empty() || term == "dumb") return true;
  // The DEC terminals and those named after them: vt52, vt100, vt220 ...
  const std::string_view base = term.substr(0, term.find_first_of("-."));
  if (base.starts_with("vt") && IsDigits(base.substr(2))) return true;
  for (std::string_view ending : kMonochromeEndings)
    if (term.ends_with(ending)) return true;
  return false;
}

int ColoursOfTerminalName(std::string_view term) {
  if (TerminalNameLacksColour(term)) return 0;
  for (const TerminalFamily& ending : kColourEndings)
    if (term.ends_with(ending.Name)) return ending.Colours;
  const std::string_view base = term.substr(0, term.find_first_of("-."));
  for (const TerminalFamily& family : kColourFamilies)
    if (base == family.Name) return family.Colours;
  return 0;
}

bool TerminalNameIsXtermLike(std::string_view term) {
  return term.substr(0, term.find_first_of("-.")) == "xterm";
}
