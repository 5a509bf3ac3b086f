// F8: the clipboard flipped or turned, with every directional character
// turned into its mirror image, and the recolour of a rectangle.
#include <algorithm>
#include <utility>

#include "editor/editor.h"

namespace {

// Only the character is swapped for its mirror image; the attribute goes back unchanged, so
// colours travel with their cell.
Cell Mirrored(Cell cell, Flip flip) {
  return MakeCell(MirrorCharacter(CellCharacter(cell), flip), CellAttribute(cell));
}

// These limits are inclusive: AskRecolorColors hands them to the chooser and refuses a result
// above them.
constexpr int kForegroundLimit = 31;
constexpr int kGraphicsForegroundLimit = 15;
constexpr int kBackgroundLimit = 7;

// Works in place on the clipboard. Cells start at index 1 of Words, hence the extra one in the
// size needed: a 3 by 2 block needs 7 words.
void FlipClipboard(EditorState& s, Flip flip) {
  Clipboard& c = s.Clipboard;
  const auto needed = static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height) + 1;
  // Nothing to flip: an empty clipboard, or one a paint left without width.
  if (c.Width <= 0 || c.Height <= 0 || c.Block.Words.size() < needed) {
    Beep();
    return;
  }
  // FlipCells builds a separate vector, so no source cell is overwritten before it has been read.
  // Width and Height stay valid because no flip swaps rows with columns.
  const std::vector<Cell> flipped = FlipCells(ArrayView(c.Block.Words.data() + 1, c.Width, c.Height), flip);
  std::copy(flipped.begin(), flipped.end(), c.Block.Words.begin() + 1);
}

// The colours to change from, typed or clicked in the colour chooser; false
// on Esc.
bool AskRecolorColors(EditorState& s, Recoloring& r) {
  if (r.Part != RecolorPart::Background) {
    const int limit = s.GraphicsMode ? kGraphicsForegroundLimit : kForegroundLimit;
    r.FromForeground = ColorChooser(s, ColorField::Foreground, limit);
    if (r.FromForeground < 0 || r.FromForeground > limit) return false;
  }
  if (r.Part != RecolorPart::Foreground) {
    r.FromBackground = ColorChooser(s, ColorField::Background, kBackgroundLimit);
    if (r.FromBackground < 0 || r.FromBackground > kBackgroundLimit) return false;
  }
  // The new colours are not asked for: they are the current drawing colours.
  r.ToForeground = s.Foreground;
  r.ToBackground = s.Background;
  return true;
}

// The part is a template argument so that each instance takes only the state and fits a menu
// item's action.
template <RecolorPart kPart>
void RecolorRectangle(EditorState& s) {
  Recoloring r;
  r.Part = kPart;
  if (!AskRecolorColors(s, r)) return;
  // The selection sets the clipboard's size; a recolour is no block to paste.
  const int width = s.Clipboard.Width;
  const int height = s.Clipboard.Height;
  const bool chosen = SelectRectangle(s);
  // Put back before the result is looked at, so a cancelled selection leaves the clipboard's size
  // alone too.
  s.Clipboard.Width = width;
  s.Clipboard.Height = height;
  if (chosen) ApplyCellWrites(s, Recolor(ToolView(s), s.Selection, r));
}

constexpr MenuItem kRecolorItems[] = {
    {"F1 - Foreground", kKeyF1, RecolorRectangle<RecolorPart::Foreground>},
    {"F2 - Background", kKeyF2, RecolorRectangle<RecolorPart::Background>},
    {"F3 - Both", kKeyF3, RecolorRectangle<RecolorPart::Both>},
    {"ESC = Exit", kKeyEsc, nullptr},
};

void AskRecolor(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kRecolorMenu);
}

template <Flip kFlip>
void FlipClipboardBy(EditorState& s) { FlipClipboard(s, kFlip); }

constexpr MenuItem kTransformItems[] = {
    {"F1-Flip Horiz", kKeyF1, FlipClipboardBy<Flip::Horizontal>},
    {"F2-Flip Vert", kKeyF2, FlipClipboardBy<Flip::Vertical>},
    {"F3-Turn 180", kKeyF3, FlipClipboardBy<Flip::Rotate>},
    {"F4-Recolor", kKeyF4, AskRecolor},
    {"F5-Mirror |", kKeyF5, ToggleVerticalAxis},
    {"F6-Mirror -", kKeyF6, ToggleHorizontalAxis},
};

void AskTransform(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kTransformMenu);
}

}  // namespace

const Menu kRecolorMenu = {" RECOLOR:  ", kRecolorItems, "  ", ""};
const Menu kTransformMenu = {" ", kTransformItems, "  ", ""};

// Returns the cells row by row, each fetched from its opposite place. With Width 3, a horizontal
// flip fills column 1 from column 3; Rotate reverses both rows and columns.
std::vector<Cell> FlipCells(const PageView& view, Flip flip) {
  std::vector<Cell> cells;
  // A negative size counts as 0 here, as it would otherwise convert to a huge reservation; the
  // loops then add nothing.
  cells.reserve(static_cast<std::size_t>(std::max(0, view.Width)) * static_cast<std::size_t>(std::max(0, view.Height)));
  const bool columns = flip != Flip::Vertical;
  const bool rows = flip != Flip::Horizontal;
  for (int row = 1; row <= view.Height; ++row)
    for (int column = 1; column <= view.Width; ++column)
      cells.push_back(Mirrored(view.At(rows ? view.Height + 1 - row : row, columns ? view.Width + 1 - column : column), flip));
  return cells;
}

// Changes nothing itself, but returns the writes for the caller to apply. Corners may come in
// either order and are cut to the view: rows 9 and 4 give top 4, bottom 9.
CellWrites Recolor(const PageView& view, const Selection& rectangle, const Recoloring& r) {
  CellWrites writes;
  const int top = std::max(1, std::min(rectangle.Row1, rectangle.Row2));
  const int bottom = std::min(view.Height, std::max(rectangle.Row1, rectangle.Row2));
  const int left = std::max(1, std::min(rectangle.Column1, rectangle.Column2));
  const int right = std::min(view.Width, std::max(rectangle.Column1, rectangle.Column2));
  const bool foreground = r.Part != RecolorPart::Background;
  const bool background = r.Part != RecolorPart::Foreground;
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      const Cell cell = view.At(row, column);
      int fg = 0, bg = 0;
      SplitAttribute(CellAttribute(cell), fg, bg);
      // Each part being recoloured has to match. Changing foreground 7 takes a cell of 7 on 1 and
      // keeps its background 1; for Both from 7 on 0, that cell is skipped.
      if ((foreground && fg != r.FromForeground) || (background && bg != r.FromBackground)) continue;
      if (foreground) fg = r.ToForeground;
      if (background) bg = r.ToBackground;
      const Cell recoloured = MakeCell(CellCharacter(cell), MakeAttribute(fg, bg));
      // Cells that would stay the same are left out, so recolouring a colour to itself gives an
      // empty list.
      if (recoloured != cell) writes.push_back(CellWrite{row, column, recoloured});
    }
  }
  return writes;
}

// The recolour menu opens from inside this one, so it runs within the same OnBottomLine bracket.
void TransformMenu(EditorState& s) { OnBottomLine(s, AskTransform); }
