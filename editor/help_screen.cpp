// Alt+H: the help screen. It is drawn over the page on the screen alone and
// the page is drawn again when it closes. Its lines come from two tables;
// each key line names the keys it tells of, so a test can hold the help to
// the command table.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr Attribute kHelpText = 0x07;
constexpr Attribute kHelpKeys = 0x0F;
constexpr Attribute kHelpTitle = 0x1F;
constexpr int kColumnWidth = 40;
constexpr int kKeysWidth = 12;

const Text kTitle = " ZENTILE keys and mouse                              Alt+H: this help";
const Text kFooter = " Up, Down, PgUp, PgDn, Home, End scroll; any other key closes the help.";

}  // namespace

const std::array<HelpEntry, 23> kKeyHelp{{
    {{kKeyUp, kKeyDown, kKeyLeft, kKeyRight}, "arrows", "move; pen or lines act"},
    {{kKeyHome, kKeyEnd, kKeyCtrlHome, kKeyCtrlEnd}, "Home End", "row ends; Ctrl: page ends"},
    {{}, "characters", "placed in current colour"},
    {{kKeyInsert, kKeyDelete}, "Insert Del", "character again; empty"},
    {{kKeyPgDn, kKeyPgUp}, "PgDn PgUp", "pen down, pen up"},
    {{kKeyAltX, kKeyAltC}, "Alt+X Alt+C", "take character, colour"},
    {{kKeyAltF1, kKeyAltS}, "Alt+F1 Alt+S", "status line off and on"},
    {{kKeyAltZ, kKeyAltBackspace, kKeyAltY}, "Alt+Z Alt+Bs", "undo; Alt+Y redo"},
    {{kKeyF1}, "F1", "character chart"},
    {{kKeyF2}, "F2", "colour: F1 fore, F2 back"},
    {{kKeyF3}, "F3", "paint, cut, copy, paste"},
    {{kKeyF4}, "F4", "\xDA\xC4\xBF \xC9\xCD\xBB \xD6\xC4\xB7 \xD5\xCD\xB8 erase drag"},
    {{kKeyF5}, "F5", "lines, boxes, ovals"},
    {{kKeyF6}, "F6", "fill: char, colour, both"},
    {{kKeyF7}, "F7", "half-block brush on or off"},
    {{kKeyF8}, "F8", "flip, turn, recolour, axes"},
    {{kKeyF9}, "F9", "file: save, load"},
    {{kKeyF10}, "F10", "quit"},
    {{kKeyShiftF1, kKeyShiftF1 - 1, kKeyShiftF1 - 2, kKeyShiftF1 - 3, kKeyShiftF1 - 4, kKeyShiftF1 - 5,
      kKeyShiftF1 - 6, kKeyShiftF1 - 7, kKeyShiftF1 - 8, kKeyShiftF1 - 9},
     "Shift+F1-F10", "a character of the set"},
    {{kKeyAltG}, "Alt+G 1-0", "the same, on any terminal"},
    {{kKeyAltComma, kKeyAltPeriod}, "Alt+, Alt+.", "set before, next set"},
    {{}, "Alt+1-Alt+0", "are F1-F10"},
    {{kKeyAltH}, "Alt+H", "this help"},
}};

const std::array<HelpEntry, 23> kOtherHelp{{
    {{}, "Mouse", ""},
    {{}, "left press", "move the cursor there"},
    {{}, "left drag", "walk, as the arrows do"},
    {{}, "right press", "take character and colour"},
    {{}, "click", "on a label: that key; in"},
    {{}, "", "the chart or colours: take"},
    {{}, "rect, shape", "press, drag, release"},
    {{}, "brush", "drag sets; right takes"},
    {{}, "In the menus", ""},
    {{}, "corners", "arrows, Enter; Esc aborts"},
    {{}, "F5 F1-F4", "line, box line, box, block"},
    {{}, "F5 F5-F8", "oval, disc, \xDF\xDC" "oval, \xDF\xDC" "disc"},
    {{}, "F6 F1-F3", "char+colour, colour, char"},
    {{}, "F7 brush", "arrows: half a cell; PgDn"},
    {{}, "F8 F1-F3", "flip sideways, down; turn"},
    {{}, "F8 F4-F6", "recolour; mirror axis |, -"},
    {{}, "undo", "a key, a menu job, a drag"},
    {{}, "Notes", ""},
    {{}, "Backspace", "Tab Enter Esc type their"},
    {{}, "", "own characters (8 9 13 27)"},
    {{}, "", "the PC's way."},
    {{}, "Alt+1-Alt+0", "for desktops with F-keys"},
    {{}, "", "F11 F12 are Shift+F1 F2"},
}};

namespace {

void DrawEntry(const HelpEntry& entry, int row, int column) {
  Text keys = entry.Shown;
  keys.resize(kKeysWidth + 1, ' ');
  Text action = entry.Action;
  action.resize(kColumnWidth - kKeysWidth - 1, ' ');
  const bool heading = entry.Action[0] == '\0';
  PrintAt(keys, row, column, heading ? kHelpTitle : kHelpKeys);
  PrintAt(action, row, column + kKeysWidth + 1, kHelpText);
}

void DrawHelp(const EditorState& s) {
  for (int row = 1; row <= s.LineCount; ++row) PrintAt(kBlankLine, row, 1, kHelpText);
  Text title = kTitle;
  title.resize(kColumns, ' ');
  PrintAt(title, 1, 1, kHelpTitle);
  for (std::size_t i = 0; i < kKeyHelp.size(); ++i) DrawEntry(kKeyHelp[i], static_cast<int>(i) + 2, 1);
  for (std::size_t i = 0; i < kOtherHelp.size(); ++i)
    DrawEntry(kOtherHelp[i], static_cast<int>(i) + 2, kColumnWidth + 1);
  PrintAt(kFooter, static_cast<int>(std::max(kKeyHelp.size(), kOtherHelp.size())) + 2, 1, kHelpTitle);
}

}  // namespace

void HelpScreen(EditorState& s) {
  // The help's rows; a 25-line screen holds them, a smaller terminal shows
  // a part and scrolls.
  const int lastRow = static_cast<int>(std::max(kKeyHelp.size(), kOtherHelp.size())) + 2;
  int focus = 1;
  DrawHelp(s);
  for (;;) {
    SetFocusArea(focus, 1, 1, 1, std::min(lastRow, s.LineCount), kColumns);
    const InputEvent event = ReadInput();
    int step = 0;
    if (event.Kind == InputKind::Key) {
      switch (event.Key) {
        case kKeyUp: step = -1; break;
        case kKeyDown: step = 1; break;
        case kKeyPgUp: step = -10; break;
        case kKeyPgDn: step = 10; break;
        case kKeyHome: step = -lastRow; break;
        case kKeyEnd: step = lastRow; break;
        default: break;
      }
      if (step == 0) break;
    } else if (event.Kind == InputKind::Mouse) {
      if (event.Mouse.Action == MouseAction::WheelUp) step = -3;
      if (event.Mouse.Action == MouseAction::WheelDown) step = 3;
      if (step == 0 && event.Mouse.Action == MouseAction::Press) break;
    }
    focus = std::clamp(focus + step, 1, std::min(lastRow, s.LineCount));
  }
  // Given back as it was: the page, and the status line the loop draws next.
  RedrawRect(s, 1, 1, s.LineCount, kColumns);
}
