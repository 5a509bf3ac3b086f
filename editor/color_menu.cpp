// The colour menu (F2) and its chooser: a row of colour numbers, each in its
// own colour, and a two-digit field on the bottom line.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr int kForegroundLimit = 31;          // 16-31 blink
constexpr int kGraphicsForegroundLimit = 15;  // the graphics forms have no blink
constexpr int kBackgroundLimit = 7;
constexpr int kColorLabelColumn = 68;
constexpr int kColorFieldColumn = 77;

const Text kColorLabel = "Color ?:   ";

void ChooseForeground(EditorState& s) {
  const int limit = s.GraphicsMode ? kGraphicsForegroundLimit : kForegroundLimit;
  const int value = ColorChooser(s, ColorField::Foreground, limit);
  if (value >= 0 && value <= limit) {
    s.Foreground = value;
    s.CurrentAttribute = MakeAttribute(s.Foreground, s.Background);
  }
}

void ChooseBackground(EditorState& s) {
  const int value = ColorChooser(s, ColorField::Background, kBackgroundLimit);
  if (value >= 0 && value <= kBackgroundLimit) {
    s.Background = value;
    s.CurrentAttribute = MakeAttribute(s.Foreground, s.Background);
  }
}

constexpr MenuItem kColorItems[] = {
    {"F1 - Foreground", kKeyF1, ChooseForeground},
    {"F2 - Background", kKeyF2, ChooseBackground},
    {"ESC = Exit", kKeyEsc, nullptr},
};

// The pen takes the colour whatever closed the menu, inside the bracket:
// with the status line hidden the bottom row then comes back as it was
// saved, a paint on it included.
void AskColor(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kColorMenu);
  PenPaint(s);
}

}  // namespace

const Menu kColorMenu = {"", kColorItems, ", ", ""};

void ColorMenu(EditorState& s) { OnBottomLine(s, AskColor); }

int ColorChooser(EditorState& s, ColorField which, int limit) {
  const bool background = which == ColorField::Background;
  BlankBottomLine(s);
  for (int v = 0; v <= limit; ++v) {
    Text number = IntToText(v);
    if (v < 10) number += ' ';
    const Attribute colour = background ? MakeAttribute(s.Foreground, v) : MakeAttribute(v, s.Background);
    PrintAt(number, StatusRow(s.Geometry), 1 + 2 * v, colour);
  }
  PrintAt(kColorLabel, StatusRow(s.Geometry), kColorLabelColumn, s.CurrentAttribute);

  Text field(2, ' ');
  int n = 0;  // digits entered
  for (;;) {
    // The label and the field stay in view on a narrow terminal, with the
    // digit typed next.
    SetFocusArea(StatusRow(s.Geometry), kColorFieldColumn + std::min(n, 1), StatusRow(s.Geometry), kColorLabelColumn, StatusRow(s.Geometry),
                 kColumns);
    const InputEvent event = ReadInput();
    // A click on a number takes it, as typing it and Enter would.
    if (event.Kind == InputKind::Mouse) {
      const MouseReport& m = event.Mouse;
      const int value = (m.Column - 1) / 2;
      if (IsLeftPress(m) && m.Row == StatusRow(s.Geometry) && m.Column >= 1 && value <= limit) return value;
      continue;
    }
    if (event.Kind != InputKind::Key) continue;
    const KeyCode key = event.Key;
    if (key >= '0' && key <= '9') {
      // A third digit replaces the second.
      if (n < 2) ++n;
      field[n - 1] = static_cast<char>(key);
      PrintAt(field, StatusRow(s.Geometry), kColorFieldColumn, kAttrPrompt);
    } else if (key == kKeyBackspace) {
      if (n == 0) n = 1;
      field[n - 1] = ' ';
      PrintAt(field, StatusRow(s.Geometry), kColorFieldColumn, kAttrPrompt);
      --n;
    } else if (key == kKeyEnter) {
      return TextToInt(field);
    } else if (key == kKeyEsc) {
      return -1;
    }
  }
}
