// F6: flood fill. The region is every cell reachable from the start through
// its four sides over cells equal to the start cell, character and colour.
#include <vector>

#include "editor/editor.h"

namespace {

Cell Filled(Cell cell, FillMode mode, std::uint8_t character, Attribute attribute) {
  switch (mode) {
    case FillMode::CharacterAndColor: return MakeCell(character, attribute);
    case FillMode::ColorOnly: return MakeCell(CellCharacter(cell), attribute);
    case FillMode::CharacterOnly: return MakeCell(character, CellAttribute(cell));
  }
  return cell;
}

template <FillMode kMode>
void FillFromCursor(EditorState& s) {
  ApplyCellWrites(s, FloodFill(ToolView(s), s.CursorRow, s.CursorColumn, kMode,
                               static_cast<std::uint8_t>(s.CurrentCharacter), s.CurrentAttribute));
}

constexpr MenuItem kFillItems[] = {
    {"F1 - Char & Color", kKeyF1, FillFromCursor<FillMode::CharacterAndColor>},
    {"F2 - Color", kKeyF2, FillFromCursor<FillMode::ColorOnly>},
    {"F3 - Char", kKeyF3, FillFromCursor<FillMode::CharacterOnly>},
    {"ESC = Exit", kKeyEsc, nullptr},
};

void AskFill(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kFillMenu);
}

}  // namespace

const Menu kFillMenu = {" FILL:  ", kFillItems, "  ", ""};

CellWrites FloodFill(const PageView& view, int row, int column, FillMode mode, std::uint8_t character,
                     Attribute attribute) {
  CellWrites writes;
  if (row < 1 || row > view.Height || column < 1 || column > view.Width) return writes;
  const Cell target = view.At(row, column);
  const Cell replacement = Filled(target, mode, character, attribute);
  // Every cell of the region is the target, so all take the same value.
  if (replacement == target) return writes;
  const int width = view.Width;
  const int height = view.Height;
  // What is known of each cell; each is read at most once.
  enum Mark : std::uint8_t { Unread, Open, Border, Done };
  std::vector<std::uint8_t> marks(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), Unread);
  auto mark = [&](int r, int c) -> std::uint8_t& {
    return marks[static_cast<std::size_t>(r - 1) * static_cast<std::size_t>(width) + (c - 1)];
  };
  // A region cell not yet filled.
  auto open = [&](int r, int c) {
    std::uint8_t& m = mark(r, c);
    if (m == Unread) m = view.At(r, c) == target ? Open : Border;
    return m == Open;
  };
  // Runs along a row, not single cells, go on the stack: an explicit stack
  // instead of recursion keeps a 10,000-row region within the heap, and a
  // run at a time keeps it short.
  struct Seed {
    int Row, Column;
  };
  std::vector<Seed> stack{{row, column}};
  // Untouched pages of the room cost nothing, and a whole canvas is filled
  // without copying the list as it grows.
  writes.reserve(marks.size());
  // One seed for each run of open cells in row r, columns left to right.
  auto seedRow = [&](int r, int left, int right) {
    if (r < 1 || r > height) return;
    bool inRun = false;
    for (int c = left; c <= right; ++c) {
      const bool isOpen = open(r, c);
      if (isOpen && !inRun) stack.push_back(Seed{r, c});
      inRun = isOpen;
    }
  };
  while (!stack.empty()) {
    const Seed seed = stack.back();
    stack.pop_back();
    if (!open(seed.Row, seed.Column)) continue;  // filled since it was pushed
    int left = seed.Column;
    int right = seed.Column;
    while (left > 1 && open(seed.Row, left - 1)) --left;
    while (right < width && open(seed.Row, right + 1)) ++right;
    for (int c = left; c <= right; ++c) {
      mark(seed.Row, c) = Done;
      writes.push_back(CellWrite{seed.Row, c, replacement});
    }
    seedRow(seed.Row - 1, left, right);
    seedRow(seed.Row + 1, left, right);
  }
  return writes;
}

void FillMenu(EditorState& s) { OnBottomLine(s, AskFill); }
