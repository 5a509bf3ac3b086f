// F8: the clipboard flipped or turned, with every directional character
// turned into its mirror image, and the recolour of a rectangle.
#include <algorithm>
#include <utility>

#include "editor/editor.h"

// Left and right swapped: the box corners and tees keep their vertical arms
// and swap the horizontal ones. CP437 codes; the glyphs are the Unicode
// look-alikes.
const std::array<MirrorPair, 23> kLeftRightMirrors{{
    {0xDA, 0xBF},  // ┌ ┐
    {0xC0, 0xD9},  // └ ┘
    {0xC3, 0xB4},  // ├ ┤
    {0xC9, 0xBB},  // ╔ ╗
    {0xC8, 0xBC},  // ╚ ╝
    {0xCC, 0xB9},  // ╠ ╣
    {0xD6, 0xB7},  // ╓ ╖
    {0xD3, 0xBD},  // ╙ ╜
    {0xC7, 0xB6},  // ╟ ╢
    {0xD5, 0xB8},  // ╒ ╕
    {0xD4, 0xBE},  // ╘ ╛
    {0xC6, 0xB5},  // ╞ ╡
    {0xDD, 0xDE},  // ▌ ▐
    {'/', '\\'},
    {'(', ')'},
    {'<', '>'},
    {'[', ']'},
    {'{', '}'},
    {0x11, 0x10},  // ◄ ►
    {0x1B, 0x1A},  // ← →
    {0xAE, 0xAF},  // « »
    {0xA9, 0xAA},  // ⌐ ¬
    {0xF3, 0xF2},  // ≤ ≥
}};

// Top and bottom swapped.
const std::array<MirrorPair, 17> kTopBottomMirrors{{
    {0xDA, 0xC0},  // ┌ └
    {0xBF, 0xD9},  // ┐ ┘
    {0xC2, 0xC1},  // ┬ ┴
    {0xC9, 0xC8},  // ╔ ╚
    {0xBB, 0xBC},  // ╗ ╝
    {0xCB, 0xCA},  // ╦ ╩
    {0xD6, 0xD3},  // ╓ ╙
    {0xB7, 0xBD},  // ╖ ╜
    {0xD2, 0xD0},  // ╥ ╨
    {0xD5, 0xD4},  // ╒ ╘
    {0xB8, 0xBE},  // ╕ ╛
    {0xD1, 0xCF},  // ╤ ╧
    {0xDF, 0xDC},  // ▀ ▄
    {'/', '\\'},
    {0x1E, 0x1F},  // ▲ ▼
    {0x18, 0x19},  // ↑ ↓
    {0xF4, 0xF5},  // ⌠ ⌡
}};

namespace {

template <std::size_t N>
std::uint8_t LookUp(const std::array<MirrorPair, N>& pairs, std::uint8_t character) {
  for (const MirrorPair& pair : pairs) {
    if (pair.A == character) return pair.B;
    if (pair.B == character) return pair.A;
  }
  return character;
}

Cell Mirrored(Cell cell, Flip flip) {
  return MakeCell(MirrorCharacter(CellCharacter(cell), flip), CellAttribute(cell));
}

const Text kTransformPrompt = " F1-Flip Horiz  F2-Flip Vert  F3-Turn 180  F4-Recolor  F5-Mirror |  F6-Mirror -";
const Text kRecolorPrompt = " RECOLOR:  F1 - Foreground  F2 - Background  F3 - Both  ESC = Exit";

constexpr int kForegroundLimit = 31;
constexpr int kGraphicsForegroundLimit = 15;
constexpr int kBackgroundLimit = 7;

void FlipClipboard(EditorState& s, Flip flip) {
  Clipboard& c = s.Clipboard;
  const auto needed = static_cast<std::size_t>(c.Width) * static_cast<std::size_t>(c.Height) + 1;
  // Nothing to flip: an empty clipboard, or one a paint left without width.
  if (c.Width <= 0 || c.Height <= 0 || c.Block.Words.size() < needed) {
    Beep();
    return;
  }
  const std::vector<Cell> flipped = FlipCells(ArrayView(c.Block.Words.data() + 1, c.Width, c.Height), flip);
  std::copy(flipped.begin(), flipped.end(), c.Block.Words.begin() + 1);
}

// The colours to change from, typed or clicked in the colour chooser; false
// on Esc.
bool AskRecolor(EditorState& s, Recoloring& r) {
  BlankBottomLine(s);
  switch (StatusPrompt(s, kRecolorPrompt)) {
    case kKeyF1: r.Part = RecolorPart::Foreground; break;
    case kKeyF2: r.Part = RecolorPart::Background; break;
    case kKeyF3: r.Part = RecolorPart::Both; break;
    default: return false;
  }
  if (r.Part != RecolorPart::Background) {
    const int limit = s.GraphicsMode ? kGraphicsForegroundLimit : kForegroundLimit;
    r.FromForeground = ColorChooser(s, ColorField::Foreground, limit);
    if (r.FromForeground < 0 || r.FromForeground > limit) return false;
  }
  if (r.Part != RecolorPart::Foreground) {
    r.FromBackground = ColorChooser(s, ColorField::Background, kBackgroundLimit);
    if (r.FromBackground < 0 || r.FromBackground > kBackgroundLimit) return false;
  }
  r.ToForeground = s.Foreground;
  r.ToBackground = s.Background;
  return true;
}

void RecolorRectangle(EditorState& s) {
  Recoloring r;
  if (!AskRecolor(s, r)) return;
  // The selection sets the clipboard's size; a recolour is no block to paste.
  const int width = s.Clipboard.Width;
  const int height = s.Clipboard.Height;
  const bool chosen = SelectRectangle(s);
  s.Clipboard.Width = width;
  s.Clipboard.Height = height;
  if (chosen) ApplyCellWrites(s, Recolor(ToolView(s), s.Selection, r));
}

void AskTransform(EditorState& s) {
  BlankBottomLine(s);
  switch (StatusPrompt(s, kTransformPrompt)) {
    case kKeyF1: FlipClipboard(s, Flip::Horizontal); break;
    case kKeyF2: FlipClipboard(s, Flip::Vertical); break;
    case kKeyF3: FlipClipboard(s, Flip::Rotate); break;
    case kKeyF4: RecolorRectangle(s); break;
    case kKeyF5: ToggleVerticalAxis(s); break;
    case kKeyF6: ToggleHorizontalAxis(s); break;
    default: break;
  }
}

}  // namespace

std::uint8_t MirrorCharacter(std::uint8_t character, Flip flip) {
  switch (flip) {
    case Flip::Horizontal: return LookUp(kLeftRightMirrors, character);
    case Flip::Vertical: return LookUp(kTopBottomMirrors, character);
    case Flip::Rotate: return LookUp(kTopBottomMirrors, LookUp(kLeftRightMirrors, character));
  }
  return character;
}

std::vector<Cell> FlipCells(const PageView& view, Flip flip) {
  std::vector<Cell> cells;
  cells.reserve(static_cast<std::size_t>(std::max(0, view.Width)) * static_cast<std::size_t>(std::max(0, view.Height)));
  const bool columns = flip != Flip::Vertical;
  const bool rows = flip != Flip::Horizontal;
  for (int row = 1; row <= view.Height; ++row)
    for (int column = 1; column <= view.Width; ++column)
      cells.push_back(Mirrored(view.At(rows ? view.Height + 1 - row : row, columns ? view.Width + 1 - column : column), flip));
  return cells;
}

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
      if ((foreground && fg != r.FromForeground) || (background && bg != r.FromBackground)) continue;
      if (foreground) fg = r.ToForeground;
      if (background) bg = r.ToBackground;
      const Cell recoloured = MakeCell(CellCharacter(cell), MakeAttribute(fg, bg));
      if (recoloured != cell) writes.push_back(CellWrite{row, column, recoloured});
    }
  }
  return writes;
}

void TransformMenu(EditorState& s) { OnBottomLine(s, AskTransform); }
