// The undo history: each step keeps only the cells it changed, as pairs of
// values, and the cursor on both sides of it. Undo and redo write the page
// directly, never through the road that records, so they leave no step.
#include <algorithm>

#include "editor/editor.h"

namespace {

// A step changing the same cells over and over (a long mouse stroke) is
// folded as it goes, so the open step never outgrows a few pages.
constexpr std::size_t kFoldOpenAt = 4 * static_cast<std::size_t>(kPageCells);

std::uint8_t Small(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

// One change per cell, the first value before and the last after; a cell
// that came back to where it started is no change at all.
void FoldChanges(std::vector<CellChange>& changes) {
  std::stable_sort(changes.begin(), changes.end(),
                   [](const CellChange& a, const CellChange& b) { return a.Index < b.Index; });
  std::size_t kept = 0;
  for (std::size_t at = 0; at < changes.size();) {
    CellChange merged = changes[at];
    for (++at; at < changes.size() && changes[at].Index == merged.Index; ++at) merged.After = changes[at].After;
    if (merged.Before != merged.After) changes[kept++] = merged;
  }
  changes.resize(kept);
}

void DropOldestSteps(History& h) {
  while (HistoryBytes(h) > h.ByteLimit && h.Steps.size() > 1) {
    const std::uint32_t count = h.Steps.front().Changes;
    h.Steps.pop_front();
    h.Changes.erase(h.Changes.begin(), h.Changes.begin() + count);
    // Only done steps are ever dropped: the newest step has just cleared
    // the redo side.
    --h.Done;
    h.DoneChanges -= count;
  }
}

// The open step's changes become the newest step; the redo side goes.
void SealOpenStep(EditorState& s) {
  History& h = s.History;
  FoldChanges(h.Open);
  if (h.Open.empty()) return;
  h.Steps.resize(h.Done);
  h.Changes.resize(h.DoneChanges);
  h.Changes.insert(h.Changes.end(), h.Open.begin(), h.Open.end());
  h.Steps.push_back(HistoryStep{static_cast<std::uint32_t>(h.Open.size()), h.RowBefore, h.ColumnBefore,
                                Small(s.CursorRow), Small(s.CursorColumn)});
  ++h.Done;
  h.DoneChanges += h.Open.size();
  h.Open.clear();
  DropOldestSteps(h);
}

// Puts a value back into the page. On the status line's row the saved copy of the
// bottom row follows, so that hiding or showing the status line later shows
// the same row; under a shown status line the cell is not drawn.
void WriteBack(EditorState& s, std::uint16_t index, Cell value) {
  int row = 0;
  int column = 0;
  if (!PlaceOfIndex(s.Geometry, index, row, column)) return;
  s.Page[index] = value;
  const int covered = StatusRow(s.Geometry);
  if (row == covered) s.BottomRowSave[column - 1] = value;
  if (!OnPageRows(s.Geometry, row, column) || (row == covered && s.StatusShown)) return;
  DrawPageCell(s, row, column);
}

void PlaceCursor(EditorState& s, int row, int column) {
  s.CursorRow = std::clamp(row, 1, std::max(1, s.LastRow));
  s.CursorColumn = std::clamp(column, 1, s.Geometry.Width);
}

// A step made open and still open (a mouse stroke when the undo key comes)
// is sealed first, so that undo takes back what the user last saw change.
void SealBeforeMoving(EditorState& s) {
  History& h = s.History;
  if (h.Depth == 0 || h.Open.empty()) return;
  SealOpenStep(s);
  h.RowBefore = Small(s.CursorRow);
  h.ColumnBefore = Small(s.CursorColumn);
}

}  // namespace

void BeginHistoryStep(EditorState& s) {
  History& h = s.History;
  if (h.Depth++ > 0) return;
  h.Open.clear();
  h.RowBefore = Small(s.CursorRow);
  h.ColumnBefore = Small(s.CursorColumn);
}

void EndHistoryStep(EditorState& s) {
  History& h = s.History;
  if (h.Depth == 0 || --h.Depth > 0) return;
  SealOpenStep(s);
}

void RecordCellChange(History& h, int index, Cell before, Cell after) {
  if (h.Depth == 0 || before == after || index < 0 || index >= kPageCells) return;
  h.Open.push_back(CellChange{static_cast<std::uint16_t>(index), before, after});
  if (h.Open.size() >= kFoldOpenAt) FoldChanges(h.Open);
}

bool UndoStep(EditorState& s) {
  SealBeforeMoving(s);
  History& h = s.History;
  if (h.Done == 0) return false;
  const HistoryStep& step = h.Steps[h.Done - 1];
  const std::size_t first = h.DoneChanges - step.Changes;
  for (std::size_t at = h.DoneChanges; at > first; --at) WriteBack(s, h.Changes[at - 1].Index, h.Changes[at - 1].Before);
  PlaceCursor(s, step.RowBefore, step.ColumnBefore);
  --h.Done;
  h.DoneChanges = first;
  return true;
}

bool RedoStep(EditorState& s) {
  SealBeforeMoving(s);
  History& h = s.History;
  if (h.Done == h.Steps.size()) return false;
  const HistoryStep& step = h.Steps[h.Done];
  const std::size_t end = h.DoneChanges + step.Changes;
  for (std::size_t at = h.DoneChanges; at < end; ++at) WriteBack(s, h.Changes[at].Index, h.Changes[at].After);
  PlaceCursor(s, step.RowAfter, step.ColumnAfter);
  ++h.Done;
  h.DoneChanges = end;
  return true;
}

std::size_t HistoryBytes(const History& h) {
  return h.Changes.size() * sizeof(CellChange) + h.Steps.size() * sizeof(HistoryStep);
}

void ClearHistory(History& h) {
  const std::size_t limit = h.ByteLimit;
  h = History{};
  h.ByteLimit = limit;
}
