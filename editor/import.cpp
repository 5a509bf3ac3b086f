// Filling the page at start-up from a text file: plain ASCII line by line, or
// ANSI text rendered by the console's interpreter and taken off its screen.
// Either is read byte for byte as CP437, or as UTF-8 when the whole text is;
// the reading itself is the console's, shared with the viewer's converter.
#include <algorithm>

#include "editor/editor.h"

namespace {

constexpr int kCaptureRows = 50;  // the capture takes the screen's first 50 rows

}  // namespace

void ImportAscii(EditorState& s) {
  std::vector<Text> lines;
  if (!ReadTextRows(s.FileName, s.Geometry.LineCount, lines)) return;
  for (int row = 1; row <= static_cast<int>(lines.size()); ++row) {
    const Text& codes = lines[row - 1];
    for (int column = 1; column <= static_cast<int>(codes.size()); ++column)
      SetPageCell(s, row, column, MakeCell(static_cast<std::uint8_t>(codes[column - 1]), s.CurrentAttribute));
  }
  RedrawRect(s, 1, 1, s.Geometry.LineCount, s.Geometry.Width);
}

void ImportAnsi(EditorState& s) {
  if (s.GraphicsMode) return;
  std::vector<Cell> cells;
  // The interpreter starts at the top left of a screen of blanks in 7.
  if (!RenderAnsiFile(s.FileName, s.Geometry.LineCount, cells)) return;

  ::Clipboard& clipboard = s.Clipboard;
  SizeBlock(clipboard.Block, kColumns, kCaptureRows);
  const int captured = std::min(static_cast<int>(cells.size()), kColumns * kCaptureRows);
  std::copy_n(cells.begin(), captured, clipboard.Block.Words.begin() + 1);
  // The text forms have at most 50 lines, so this is LineCount.
  const int rows = std::min(s.Geometry.LineCount, kCaptureRows);
  clipboard.Width = kColumns;
  clipboard.Height = rows;
  int row2 = rows;
  int column2 = kColumns;
  CopyRectIn(s, 1, 1, row2, column2, clipboard.Block.Words.data() + 1);
}
