// The block menu: paint, cut, copy and paste of a selected rectangle.
#include <cstddef>

#include "editor/editor.h"

namespace {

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
  ClearRect(s, r.Row1, r.Column1, r.Row2, r.Column2);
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

void Copy(EditorState& s) { CopyIntoClipboard(s); }  // the page stays as it is

constexpr MenuItem kBlockItems[] = {
    {"F1 - Paint", kKeyF1, Paint},
    {"F2 - Cut", kKeyF2, Cut},
    {"F3 - Copy", kKeyF3, Copy},
    {"F4 - Paste", kKeyF4, Paste},
};

void AskBlockOperation(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kBlockMenu);
}

}  // namespace

const Menu kBlockMenu = {" ", kBlockItems, "  ", ""};

void BlockMenu(EditorState& s) { OnBottomLine(s, AskBlockOperation); }
