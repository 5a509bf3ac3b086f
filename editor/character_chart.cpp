// The character chart (F1): all 256 codes in a 16 x 16 grid over the page's
// top-left corner, drawn on the screen only.
#include "editor/editor.h"

namespace {

constexpr Attribute kChartAttribute = 0x70;   // black on light grey
constexpr Attribute kChartPromptAttr = 0x74;  // red on light grey
constexpr int kChartRows = 17;                // the grid and its prompt line
constexpr int kChartColumns = 48;             // 16 columns of 3 cells

constexpr std::string_view kChartPrompt = "    Move cursor, press ENTER --- ESC aborts     ";

// Column i holds the 16 consecutive codes from 16 * (i - 1), top to bottom.
int ChartCode(int i, int j) { return 16 * (i - 1) + (j - 1); }
int ChartColumn(int i) { return 3 * (i - 1) + 1; }

// Whether the report is a left press on one of the chart's 256 entries.
bool ChartEntryAt(const MouseReport& m) {
  return IsLeftPress(m) && m.Row >= 1 && m.Row <= 16 && m.Column >= 1 && m.Column <= kChartColumns;
}

}  // namespace

void CharacterChart(EditorState& s) {
  for (int i = 1; i <= 16; ++i) {
    for (int j = 1; j <= 16; ++j) {
      const Text entry = {' ', static_cast<char>(ChartCode(i, j)), ' '};
      PrintAt(entry, j, ChartColumn(i), kChartAttribute);
    }
  }
  PrintAt(Text(kChartPrompt), kChartRows, 1, kChartPromptAttr);

  int i = 1;
  int j = 1;
  // The marker on the side the markers last went to. A view too narrow for
  // the chart moves only as far as needed to show it, and so shows the other
  // marker, two columns back, as well.
  int leading = 0;  // 0: the '>' at the left, 2: the '<' at the right
  KeyCode key = 0;
  do {
    PrintAt(">", j, ChartColumn(i), kAttrMarker);
    PrintAt("<", j, ChartColumn(i) + 2, kAttrMarker);
    // The chart is the user's to see while it waits: whole where the
    // terminal has room for it, and both its markers always.
    SetFocusArea(j, ChartColumn(i) + leading, 1, 1, kChartRows, kChartColumns);
    const InputEvent event = ReadInput();
    key = event.Kind == InputKind::Key ? event.Key : 0;
    // A click on a character is a move there and Enter.
    if (event.Kind == InputKind::Mouse && ChartEntryAt(event.Mouse)) {
      i = (event.Mouse.Column - 1) / 3 + 1;
      j = event.Mouse.Row;
      key = kKeyEnter;
    }
    PrintAt(" ", j, ChartColumn(i), kChartAttribute);
    PrintAt(" ", j, ChartColumn(i) + 2, kChartAttribute);
    const int before = i;
    switch (key) {
      case kKeyUp: --j; break;
      case kKeyDown: ++j; break;
      case kKeyLeft: --i; break;
      case kKeyRight: ++i; break;
      case kKeyHome: i = 1; j = 1; break;
      case kKeyEnd: i = 16; j = 16; break;
      case kKeyEnter: s.CurrentCharacter = ChartCode(i, j); break;
      default: break;
    }
    // Up and Down run through the codes one by one; Left and Right stay on
    // the chart row.
    if (j < 1) {
      j = 16;
      --i;
    }
    if (j > 16) {
      j = 1;
      ++i;
    }
    if (i < 1) i = 16;
    if (i > 16) i = 1;
    if (i > before) leading = 2;
    if (i < before) leading = 0;
  } while (key != kKeyEsc && key != kKeyEnter);

  // What it covered comes back from the page, in view as it was.
  RedrawScreenRect(s, 1, 1, kChartRows, kChartColumns);
}
