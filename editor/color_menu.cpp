// The colour menu (F2) and its chooser: a row of colour numbers, each in its
// own colour, and a two-digit field on the bottom line.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr int kForegroundLimit = 31;          // 16-31 blink
constexpr int kGraphicsForegroundLimit = 15;  // the graphics forms have no blink
constexpr int kBackgroundLimit = 7;
constexpr int kBrightBackgroundLimit = 15;    // iCE, and the graphics forms' second colour
constexpr int kColorLabelColumn = 68;
constexpr int kColorFieldColumn = 77;

constexpr std::string_view kColorLabel = "Color ?:   ";

void ChooseForeground(EditorState& s) {
  const int limit = SixteenBackgrounds(s) ? kGraphicsForegroundLimit : kForegroundLimit;
  const int value = ColorChooser(s, ColorField::Foreground, limit);
  if (value >= 0 && value <= limit) {
    s.Foreground = value;
    s.CurrentAttribute = ColourAttribute(s, s.Foreground, s.Background);
  }
}

void ChooseBackground(EditorState& s) {
  const int limit = SixteenBackgrounds(s) ? kBrightBackgroundLimit : kBackgroundLimit;
  const int value = ColorChooser(s, ColorField::Background, limit);
  if (value >= 0 && value <= limit) {
    s.Background = value;
    s.CurrentAttribute = ColourAttribute(s, s.Foreground, s.Background);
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

bool SixteenBackgrounds(const EditorState& s) { return s.Ice || s.GraphicsMode; }

Attribute ColourAttribute(const EditorState& s, int foreground, int background) {
  if (!SixteenBackgrounds(s)) return MakeAttribute(foreground, background);
  return static_cast<Attribute>((background & 15) << 4 | (foreground & 15));
}

void SplitColour(const EditorState& s, Attribute attribute, int& foreground, int& background) {
  if (!SixteenBackgrounds(s)) {
    SplitAttribute(attribute, foreground, background);
    return;
  }
  foreground = attribute & 15;
  background = attribute >> 4;
}

void ColorMenu(EditorState& s) { OnBottomLine(s, AskColor); }

int ColorChooser(EditorState& s, ColorField which, int limit) {
  const bool background = which == ColorField::Background;
  BlankBottomLine(s);
  for (int v = 0; v <= limit; ++v) {
    Text number = IntToText(v);
    if (v < 10) number += ' ';
    const Attribute colour =
        background ? ColourAttribute(s, s.Foreground, v) : ColourAttribute(s, v, s.Background);
    PrintAt(number, StatusRow(s.Geometry), 1 + 2 * v, colour);
  }
  PrintAt(Text(kColorLabel), StatusRow(s.Geometry), kColorLabelColumn, s.CurrentAttribute);

  Text field(2, ' ');
  int n = 0;  // digits entered
  // A terminal too narrow for the whole row shows the label and the field,
  // and the numbers up to them; Left, Home or the wheel up turn the view to
  // the numbers from 0, Right, End, the wheel down or a digit back.
  bool numbersFromZero = false;
  const int row = StatusRow(s.Geometry);
  for (;;) {
    if (numbersFromZero) {
      SetFocusArea(row, 1, row, 1, row, 2 * limit + 2);
    } else {
      SetFocusArea(row, kColorFieldColumn + std::min(n, 1), row, kColorLabelColumn, row, kColumns);
    }
    const InputEvent event = ReadInput();
    // A click on a number takes it, as typing it and Enter would.
    if (event.Kind == InputKind::Mouse) {
      const MouseReport& m = event.Mouse;
      if (m.Action == MouseAction::WheelUp || m.Action == MouseAction::WheelDown) {
        numbersFromZero = m.Action == MouseAction::WheelUp;
        continue;
      }
      const int value = (m.Column - 1) / 2;
      if (IsLeftPress(m) && m.Row == row && m.Column >= 1 && value <= limit) return value;
      continue;
    }
    if (event.Kind != InputKind::Key) continue;
    const KeyCode key = event.Key;
    // The view alone changes: these keys are no answer.
    if (key == kKeyLeft || key == kKeyHome) numbersFromZero = true;
    if (key == kKeyRight || key == kKeyEnd) numbersFromZero = false;
    if ((key >= '0' && key <= '9') || key == kKeyBackspace) numbersFromZero = false;
    if (key >= '0' && key <= '9') {
      // A third digit replaces the second.
      if (n < 2) ++n;
      field[n - 1] = static_cast<char>(key);
      PrintAt(field, row, kColorFieldColumn, kAttrPrompt);
    } else if (key == kKeyBackspace) {
      if (n == 0) n = 1;
      field[n - 1] = ' ';
      PrintAt(field, row, kColorFieldColumn, kAttrPrompt);
      --n;
    } else if (key == kKeyEnter) {
      return TextToInt(field);
    } else if (key == kKeyEsc) {
      return -1;
    }
  }
}
