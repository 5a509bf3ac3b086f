// F7: the half-block brush. The page is taken as pixels, two to a cell, and
// the brush sets them one at a time in the current foreground colour; each
// cell is rewritten to the half-block character and colours that show its
// two pixels, as nearly as the screen form allows.
#include <algorithm>
#include <cstdlib>

#include "editor/editor.h"

namespace {

constexpr std::uint8_t kUpperHalf = 0xDF;  // ▀
constexpr std::uint8_t kLowerHalf = 0xDC;  // ▄
constexpr std::uint8_t kFullBlock = 0xDB;  // █

// The brush's own status line; the position field covers columns 76-80.
// Made at the brush's first use, not before main.
const Text& BrushHint(bool penDown) {
  static const Text kUp =
      Text(" " "\xDF\xDC" " F7 - Brush Off   PgDn-PenDn  PgUp-PenUp   Arrows: half a cell") + Text(10, ' ');
  static const Text kDown =
      Text(" " "\xDF\xDC" " F7 - Brush Off   PgUp-PenUp  (pen down)   Arrows: half a cell") + Text(10, ' ');
  return penDown ? kDown : kUp;
}

Cell PixelCell(std::uint8_t character, int foreground, int background) {
  return MakeCell(character, static_cast<Attribute>(background << 4 | foreground));
}

int PixelRowOf(int row, Half half) { return 2 * row - (half == Half::Top ? 1 : 0); }
Half HalfOf(int pixelRow) { return pixelRow % 2 == 1 ? Half::Top : Half::Bottom; }

// The brush between keys and mouse reports: where its pixel cursor is, and
// the stroke a left press began.
struct Brush {
  int PixelRow = 1;
  int Column = 1;
  bool Stroke = false;
};

int Colour(const EditorState& s) { return s.Foreground & 15; }  // a pixel has no blink

void SetPixels(EditorState& s, int pixelRow1, int column1, int pixelRow2, int column2) {
  ApplyCellWrites(s, PixelLine(ToolView(s), pixelRow1, column1, pixelRow2, column2, Colour(s), BackgroundLimit(s)));
}

void DrawBrush(EditorState& s, const Brush& b) {
  const int row = (b.PixelRow + 1) / 2;
  // The pixel under the cursor shows in the marker's red, or in bright red
  // where it is red already; the other pixel of the cell shows as it is.
  const Cell cell = PageCell(s, row, b.Column);
  const CellPixels pixels = PixelsOf(cell, BackgroundLimit(s));
  const int under = HalfOf(b.PixelRow) == Half::Top ? pixels.Top : pixels.Bottom;
  const int marker = under == kAttrMarker ? 12 : kAttrMarker;
  const Cell shown = SetPixel(cell, HalfOf(b.PixelRow), marker, BackgroundLimit(s));
  PrintOnPage(s, Text(1, static_cast<char>(CellCharacter(shown))), row, b.Column, CellAttribute(shown));
  if (s.StatusShown) {
    PrintAt(BrushHint(s.PenDown), StatusRow(s.Geometry), 1, kAttrPrompt);
    DrawPositionField(s);
  }
  int screenRow = 0, screenColumn = 0;
  if (!ScreenOfCell(s, row, b.Column, screenRow, screenColumn)) return;
  if (s.StatusShown) {
    SetPageFocus(screenRow, screenColumn);
  } else {
    SetFocus(screenRow, screenColumn);
  }
}

// One pixel step with wrap-around, as the cursor wraps.
void StepPixel(const EditorState& s, Brush& b, KeyCode key) {
  const int lastPixelRow = 2 * s.LastRow;
  switch (key) {
    case kKeyUp: b.PixelRow = b.PixelRow <= 1 ? lastPixelRow : b.PixelRow - 1; break;
    case kKeyDown: b.PixelRow = b.PixelRow >= lastPixelRow ? 1 : b.PixelRow + 1; break;
    case kKeyLeft: b.Column = b.Column <= 1 ? s.Geometry.Width : b.Column - 1; break;
    case kKeyRight: b.Column = b.Column >= s.Geometry.Width ? 1 : b.Column + 1; break;
    default: break;
  }
}

// A key while the brush is on; false when it ends the brush.
bool BrushKey(EditorState& s, Brush& b, KeyCode key) {
  switch (key) {
    case kKeyF7:
    case kKeyEsc:
      return false;
    case kKeyUp:
    case kKeyDown:
    case kKeyLeft:
    case kKeyRight: {
      const int fromRow = b.PixelRow;
      const int fromColumn = b.Column;
      StepPixel(s, b, key);
      // Both the pixel left and the one entered: a wrap is two pixels, not
      // a line across the page.
      if (s.PenDown) {
        SetPixels(s, fromRow, fromColumn, fromRow, fromColumn);
        SetPixels(s, b.PixelRow, b.Column, b.PixelRow, b.Column);
      }
      return true;
    }
    case kKeyPgDn:
      PenDown(s);
      return true;
    case kKeyPgUp:
      PenUp(s);
      return true;
    case kKeyF2:
      ColorMenu(s);
      return true;
    default:
      // Undo and redo as in the loop; the pixel cursor follows the cursor.
      if (key == kKeyAltZ || key == kKeyAltBackspace || key == kKeyAltY) {
        if (!(key == kKeyAltY ? RedoStep(s) : UndoStep(s))) Beep();
        b.PixelRow = PixelRowOf(s.CursorRow, HalfOf(b.PixelRow));
        b.Column = s.CursorColumn;
      }
      return true;
  }
}

void EndStroke(EditorState& s, Brush& b) {
  if (!b.Stroke) return;
  b.Stroke = false;
  EndHistoryStep(s);
}

void BrushMouse(EditorState& s, Brush& b, const MouseReport& report) {
  if (report.Shift) return;
  // The report names a screen cell; the brush works on the page cell it shows.
  MouseReport m = report;
  const bool onPage = CellOfScreen(s, report.Row, report.Column, m.Row, m.Column) && OnCursorRows(s, m.Row, m.Column);
  // A report names a cell; the pixel is the one of the cursor's half, and
  // a line between reports fills in every pixel row it crosses.
  const int pixelRow = PixelRowOf(m.Row, HalfOf(b.PixelRow));
  if (m.Button == MouseButton::Left) {
    if (m.Action == MouseAction::Press) {
      EndStroke(s, b);
      if (!onPage) return;
      BeginHistoryStep(s);
      b.Stroke = true;
      b.PixelRow = pixelRow;
      b.Column = m.Column;
      SetPixels(s, pixelRow, m.Column, pixelRow, m.Column);
      return;
    }
    if ((m.Action == MouseAction::Drag || m.Action == MouseAction::Release) && b.Stroke && onPage) {
      SetPixels(s, b.PixelRow, b.Column, pixelRow, m.Column);
      b.PixelRow = pixelRow;
      b.Column = m.Column;
    }
    if (m.Action == MouseAction::Release) EndStroke(s, b);
    return;
  }
  if (m.Button == MouseButton::Right && m.Action == MouseAction::Press && onPage) {
    const CellPixels pixels = PixelsOf(PageCell(s, m.Row, m.Column), BackgroundLimit(s));
    // The pixel's colour becomes the foreground; a blink chosen before stays.
    s.Foreground = (s.Foreground & 16) | (HalfOf(pixelRow) == Half::Top ? pixels.Top : pixels.Bottom);
    s.CurrentAttribute = MakeAttribute(s.Foreground, s.Background);
  }
}

}  // namespace

int BackgroundLimit(const EditorState& s) { return s.GraphicsMode ? 15 : 7; }

CellPixels PixelsOf(Cell cell, int backgroundLimit) {
  const Attribute attribute = CellAttribute(cell);
  const int foreground = attribute & 15;
  const int background = (attribute >> 4) & (backgroundLimit >= 15 ? 15 : 7);
  switch (CellCharacter(cell)) {
    case kUpperHalf: return {foreground, background};
    case kLowerHalf: return {background, foreground};
    case kFullBlock: return {foreground, foreground};
    default: return {background, background};
  }
}

Cell SetPixel(Cell cell, Half half, int colour, int backgroundLimit) {
  colour &= 15;
  const CellPixels pixels = PixelsOf(cell, backgroundLimit);
  const int other = half == Half::Top ? pixels.Bottom : pixels.Top;
  const std::uint8_t setAsForeground = half == Half::Top ? kUpperHalf : kLowerHalf;
  const std::uint8_t keptAsForeground = half == Half::Top ? kLowerHalf : kUpperHalf;
  if (colour == other) return PixelCell(kFullBlock, colour, std::min((CellAttribute(cell) >> 4) & 15, backgroundLimit));
  if (other <= backgroundLimit) return PixelCell(setAsForeground, colour, other);
  if (colour <= backgroundLimit) return PixelCell(keptAsForeground, other, colour);
  return PixelCell(setAsForeground, colour, other & 7);
}

CellWrites PixelLine(const PageView& view, int pixelRow1, int column1, int pixelRow2, int column2, int colour,
                     int backgroundLimit) {
  CellWrites writes;
  auto setOne = [&](int pixelRow, int column) {
    const int row = (pixelRow + 1) / 2;
    if (row < 1 || row > view.Height || column < 1 || column > view.Width) return;
    // A cell this line changed already is changed further, not read again.
    for (auto at = writes.rbegin(); at != writes.rend(); ++at) {
      if (at->Row == row && at->Column == column) {
        at->Value = SetPixel(at->Value, HalfOf(pixelRow), colour, backgroundLimit);
        return;
      }
    }
    const Cell before = view.At(row, column);
    const Cell after = SetPixel(before, HalfOf(pixelRow), colour, backgroundLimit);
    if (after != before) writes.push_back(CellWrite{row, column, after});
  };
  WalkLine(pixelRow1, column1, pixelRow2, column2, setOne);
  return writes;
}

void HalfBlockBrush(EditorState& s) {
  // Each key and each stroke of the brush is a step of its own, so the step
  // the loop opened for F7 is closed while the brush is on.
  const int depth = s.History.Depth;
  for (int i = 0; i < depth; ++i) EndHistoryStep(s);
  Brush b{PixelRowOf(s.CursorRow, Half::Top), s.CursorColumn};
  for (;;) {
    // On a canvas the view keeps the pixel cursor's cell in sight.
    FollowCursor(s);
    DrawBrush(s, b);
    const InputEvent event = ReadInput();
    RedrawRect(s, (b.PixelRow + 1) / 2, b.Column, (b.PixelRow + 1) / 2, b.Column);
    if (event.Kind == InputKind::Mouse) {
      BrushMouse(s, b, event.Mouse);
      s.CursorRow = (b.PixelRow + 1) / 2;
      s.CursorColumn = b.Column;
      continue;
    }
    if (event.Kind != InputKind::Key) continue;
    EndStroke(s, b);
    BeginHistoryStep(s);
    const bool on = BrushKey(s, b, event.Key);
    s.CursorRow = (b.PixelRow + 1) / 2;
    s.CursorColumn = b.Column;
    EndHistoryStep(s);
    if (!on) break;
  }
  for (int i = 0; i < depth; ++i) BeginHistoryStep(s);
}
