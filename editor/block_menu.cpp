// The block menu (paint, cut, copy, paste) and the rectangle selection that
// it shares with the save of the file menu.
#include <cstddef>
#include <utility>

#include "editor/editor.h"

namespace {

const Text kBlockPrompt = " F1 - Paint  F2 - Cut  F3 - Copy  F4 - Paste";
const Text kFirstCornerPrompt = "Move to Upper-Left corner, press ENTER.  ESC=Abort.";
// Padded to the full line so that it covers the longer first prompt.
const Text kSecondCornerPrompt =
    "Move to the Diagonally Opposite corner, press ENTER.  ESC=Abort." + Text(16, ' ');

constexpr int kPositionColumn = 76;  // where the position field starts

// The Clipboard's cells start after the header word.
Cell* ClipboardCells(EditorState& s) { return s.Clipboard.Block.Words.data() + 1; }

// Gives the selected rectangle the current colour, keeping every character.
void Paint(EditorState& s) {
  if (SelectRectangle(s)) {
    const Selection& r = s.Selection;
    RestoreBottomRow(s);
    PaintRect(s, r.Row1, r.Column1, r.Row2, r.Column2, s.CurrentAttribute);
    SaveBottomRow(s);
  }
  // The painted rectangle is not a block to paste, whatever the selection did.
  s.Clipboard.Width = 0;
}

// Copies the selected rectangle into the Clipboard; true when it did.
bool CopyIntoClipboard(EditorState& s) {
  if (!SelectRectangle(s)) return false;
  const Selection& r = s.Selection;
  SizeBlock(s.Clipboard.Block, s.Clipboard.Width, s.Clipboard.Height);
  RestoreBottomRow(s);
  CopyRectOut(s, r.Row1, r.Column1, r.Row2, r.Column2, ClipboardCells(s));
  return true;
}

void Cut(EditorState& s) {
  if (!CopyIntoClipboard(s)) return;
  const Selection& r = s.Selection;
  for (int row = r.Row1; row <= r.Row2; ++row)
    for (int column = r.Column1; column <= r.Column2; ++column) PageCell(s, row, column) = 0;
  RedrawRect(s, r.Row1, r.Column1, r.Row2, r.Column2);
  SaveBottomRow(s);
}

void Paste(EditorState& s) {
  const int width = s.Clipboard.Width;
  const int height = s.Clipboard.Height;
  if (width == 0 && height == 0) return;
  s.SingleCorner = true;
  if (!SelectRectangle(s)) return;
  Selection& r = s.Selection;
  r.Row2 = r.Row1 + height - 1;
  r.Column2 = r.Column1 + width - 1;
  RestoreBottomRow(s);
  // After a paint the width is 0 and there is nothing to place. A Clipboard
  // whose array is smaller than its size fields claim is never read past.
  const auto needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1;
  if (width > 0 && height > 0 && s.Clipboard.Block.Words.size() >= needed)
    CopyRectIn(s, r.Row1, r.Column1, r.Row2, r.Column2, ClipboardCells(s));
  SaveBottomRow(s);
}

}  // namespace

void BlockMenu(EditorState& s) {
  if (!s.StatusShown) SaveBottomRow(s);
  BlankBottomLine(s);
  switch (StatusPrompt(s, kBlockPrompt)) {
    case kKeyF1:
      Paint(s);
      break;
    case kKeyF2:
      Cut(s);
      break;
    case kKeyF3:
      CopyIntoClipboard(s);  // the page stays as it is
      break;
    case kKeyF4:
      Paste(s);
      break;
    default:
      break;
  }
  if (!s.StatusShown) RestoreBottomRow(s);
}

bool SelectRectangle(EditorState& s) {
  Selection& r = s.Selection;
  r.Row1 = 0;
  r.Column1 = 0;
  BlankBottomLine(s);
  PrintAt(kFirstCornerPrompt, s.LineCount, 1, kAttrNormal);
  for (;;) {
    PrintAt(PositionText(s.CursorRow, s.CursorColumn), s.LineCount, kPositionColumn, s.CurrentAttribute);
    PrintAt(s.SingleCorner ? "-" : "+", s.CursorRow, s.CursorColumn, kAttrMarker);
    SetFocus(s.CursorRow, s.CursorColumn);
    const KeyCode key = ReadKey();
    RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
    if (key == kKeyEsc) {
      s.SingleCorner = false;
      return false;
    }
    if (key == kKeyEnter) {
      if (r.Row1 == 0) {
        r.Row1 = s.CursorRow;
        r.Column1 = s.CursorColumn;
        if (s.SingleCorner) {
          s.SingleCorner = false;
          return true;
        }
        PrintAt(kSecondCornerPrompt, s.LineCount, 1, kAttrNormal);
        continue;
      }
      r.Row2 = s.CursorRow;
      r.Column2 = s.CursorColumn;
      break;
    }
    MoveCursor(s, key);  // no pen and no drawing here; other keys do nothing
  }
  if (r.Row1 > r.Row2) std::swap(r.Row1, r.Row2);
  if (r.Column1 > r.Column2) std::swap(r.Column1, r.Column2);
  s.Clipboard.Width = r.Column2 - r.Column1 + 1;
  s.Clipboard.Height = r.Row2 - r.Row1 + 1;
  return true;
}
