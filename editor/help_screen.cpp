// Alt+H: the help screen. It is drawn over the page on the screen alone and
// the page is drawn again when it closes. Its key lines are made from the
// command table and the key map it is handed, and from the menus' own
// tables, so it tells of the keys there are and of no others.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr Attribute kHelpText = 0x07;
constexpr Attribute kHelpKeys = 0x0F;
constexpr Attribute kHelpTitle = 0x1F;
constexpr int kKeysWidth = 14;
constexpr int kTextWidth = kColumns - kKeysWidth - 1;

constexpr std::string_view kTitle = " ZENTILE keys and mouse";
constexpr std::string_view kFooter = " Up, Down, PgUp, PgDn, Home, End and the wheel scroll; any other key closes the help.";

struct KeyNaming {
  KeyCode Key;
  const char* Name;
};

constexpr KeyNaming kKeyNames[] = {
    {kKeyUp, "Up"},           {kKeyDown, "Down"},          {kKeyLeft, "Left"},         {kKeyRight, "Right"},
    {kKeyHome, "Home"},       {kKeyEnd, "End"},            {kKeyCtrlHome, "Ctrl+Home"}, {kKeyCtrlEnd, "Ctrl+End"},
    {kKeyPgUp, "PgUp"},       {kKeyPgDn, "PgDn"},          {kKeyInsert, "Insert"},     {kKeyDelete, "Del"},
    {kKeyAltX, "Alt+X"},      {kKeyAltC, "Alt+C"},         {kKeyAltS, "Alt+S"},        {kKeyAltZ, "Alt+Z"},
    {kKeyAltY, "Alt+Y"},      {kKeyAltG, "Alt+G"},         {kKeyAltH, "Alt+H"},        {kKeyAltT, "Alt+T"},
    {kKeyAltF1, "Alt+F1"},    {kKeyAltBackspace, "Alt+Bs"}, {kKeyAltComma, "Alt+,"},   {kKeyAltPeriod, "Alt+."},
    {kKeyAltU, "Alt+U"},      {kKeyAltD, "Alt+D"},         {kKeyAltPgUp, "Alt+PgUp"},  {kKeyAltPgDn, "Alt+PgDn"},
    {kKeyEsc, "Esc"},         {kKeyEnter, "Enter"},
};

// Each menu under the keys that open it: the command's keys, then more keys
// where the menu is opened from another. The quit question has no labels
// and lives with the command table, which this file must not lean on.
struct MenuHelp {
  std::string_view Command;
  const char* Then;
  const Menu* Shown;
};

const MenuHelp kMenuHelp[] = {
    {"color-menu", "", &kColorMenu},       {"block-menu", "", &kBlockMenu},
    {"draw-menu", "", &kDrawMenu},         {"shape-menu", "", &kShapeMenu},
    {"fill-menu", "", &kFillMenu},         {"transform-menu", "", &kTransformMenu},
    {"transform-menu", " F4", &kRecolorMenu}, {"file-menu", "", &kFileMenu},
};

// What no table holds: the mouse and the notes.
// Views, not texts: a table of strings would be built before main.
struct HelpNote {
  std::string_view Keys;
  std::string_view What;
  bool Heading = false;
};

constexpr HelpNote kMouseAndNotes[] = {
    {"Mouse", "", true},
    {"left press", "moves the cursor there; a left drag walks as the arrows do", false},
    {"right press", "takes the cell's character and colour", false},
    {"click", "on a menu's label: that label's key; in the chart or the colours: takes that one; on a character of Alt+G's set line: places it", false},
    {"rectangles", "and shapes: press at one corner, drag, release at the other", false},
    {"wheel", "scrolls a canvas's view, the cursor with it", false},
    {"brush (F7)", "a left drag sets every pixel passed; a right press takes a pixel's colour", false},
    {"Notes", "", true},
    {"characters", "every other key types its character in the current colour", false},
    {"Backspace", "Tab, Enter and Esc type their own characters (8, 9, 13, 27), the PC's way", false},
    {"Alt+1-Alt+0", "are F1-F10, for desktops that keep the function keys", false},
    {"F11 F12", "are Shift+F1 and Shift+F2, as the Linux console sends them", false},
    {"corners", "are chosen with the arrows and Enter; Esc aborts", false},
    {"undo", "takes back one key, one menu's work or one drag at a time", false},
};

// The text cut into lines of the text column at blanks.
void AddWrapped(std::vector<HelpLine>& lines, Text keys, std::string_view text, bool heading) {
  do {
    std::size_t cut = text.size();
    if (cut > static_cast<std::size_t>(kTextWidth)) {
      cut = text.rfind(' ', kTextWidth);
      if (cut == std::string_view::npos || cut == 0) cut = kTextWidth;
    }
    lines.push_back(HelpLine{keys, Text(text.substr(0, cut)), heading});
    keys.clear();
    text.remove_prefix(cut);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  } while (!text.empty());
}

// The key names of a command, joined by blanks; a run of Shift+F keys is
// one span.
Text KeysOf(std::span<const KeyBinding> bindings, std::string_view command) {
  Text keys;
  for (const KeyBinding& binding : bindings) {
    if (binding.Command != command) continue;
    if (!keys.empty()) keys += ' ';
    keys += KeyName(binding.Key);
  }
  return keys;
}

Text Trimmed(const Text& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == Text::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

void DrawLine(const HelpLine& line, int row) {
  Text keys = line.Keys;
  keys.resize(kKeysWidth + 1, ' ');
  Text text = line.What;
  text.resize(kTextWidth, ' ');
  PrintAt(keys, row, 1, line.Heading ? kHelpTitle : kHelpKeys);
  PrintAt(text, row, kKeysWidth + 2, kHelpText);
}

// The lines from `top` (0 the first) in rows 2 to the one above the footer.
void DrawHelp(const EditorState& s, const std::vector<HelpLine>& lines, int top, const Text& title) {
  const int footerRow = s.Geometry.LineCount;
  Text shown = title;
  shown.resize(kColumns, ' ');
  PrintAt(shown, 1, 1, kHelpTitle);
  for (int row = 2; row < footerRow; ++row) {
    const int at = top + row - 2;
    if (at < static_cast<int>(lines.size())) {
      DrawLine(lines[at], row);
    } else {
      PrintAt(kBlankLine, row, 1, kHelpText);
    }
  }
  Text footer = Text(kFooter);
  footer.resize(kColumns, ' ');
  PrintAt(footer, footerRow, 1, kHelpTitle);
}

}  // namespace

Text KeyName(KeyCode key) {
  for (const KeyNaming& naming : kKeyNames)
    if (naming.Key == key) return naming.Name;
  // Appended, not "F" + number: GCC 12 at -O3 takes that for an overlapping copy.
  Text name;
  if (key <= kKeyF1 && key >= kKeyF10) {
    name = "F";
    name += IntToText(kKeyF1 - key + 1);
  } else if (key <= kKeyShiftF1 && key > kKeyShiftF1 - 10) {
    name = "Shift+F";
    name += IntToText(kKeyShiftF1 - key + 1);
  }
  return name;
}

std::vector<HelpLine> HelpLines(std::span<const NamedCommand> commands, std::span<const KeyBinding> bindings) {
  std::vector<HelpLine> lines;
  lines.push_back(HelpLine{"Keys", "", true});
  for (const NamedCommand& command : commands) {
    const Text keys = KeysOf(bindings, command.Name);
    if (!keys.empty()) AddWrapped(lines, keys, command.Description, false);
  }
  lines.push_back(HelpLine{"Menus", "", true});
  for (const MenuHelp& menu : kMenuHelp) {
    const Text keys = KeysOf(bindings, menu.Command) + menu.Then;
    AddWrapped(lines, keys, Trimmed(MenuPrompt(*menu.Shown)), false);
  }
  for (const HelpNote& line : kMouseAndNotes) AddWrapped(lines, Text(line.Keys), line.What, line.Heading);
  return lines;
}

void HelpScreen(EditorState& s, std::span<const NamedCommand> commands, std::span<const KeyBinding> bindings) {
  const std::vector<HelpLine> lines = HelpLines(commands, bindings);
  const Text title = Text(kTitle) + "  " + KeysOf(bindings, "help") + ": this help";
  // Rows 2 to the one above the footer show the lines; more scroll.
  const int shownRows = std::max(1, s.Geometry.LineCount - 2);
  const int lastTop = std::max(0, static_cast<int>(lines.size()) - shownRows);
  int top = 0;
  for (;;) {
    DrawHelp(s, lines, top, title);
    SetFocusArea(1, 1, 1, 1, s.Geometry.LineCount, kColumns);
    const InputEvent event = ReadInput();
    int step = 0;
    if (event.Kind == InputKind::Key) {
      switch (event.Key) {
        case kKeyUp: step = -1; break;
        case kKeyDown: step = 1; break;
        case kKeyPgUp: step = -shownRows; break;
        case kKeyPgDn: step = shownRows; break;
        case kKeyHome: step = -lastTop - 1; break;
        case kKeyEnd: step = lastTop + 1; break;
        default: break;
      }
      if (step == 0) break;
    } else if (event.Kind == InputKind::Mouse) {
      if (event.Mouse.Action == MouseAction::WheelUp) step = -3;
      if (event.Mouse.Action == MouseAction::WheelDown) step = 3;
      if (step == 0 && event.Mouse.Action == MouseAction::Press) break;
    }
    top = std::clamp(top + step, 0, lastTop);
  }
  // Given back as it was: the page, and the status line the loop draws next.
  RedrawScreenRect(s, 1, 1, s.Geometry.LineCount, kColumns);
}
