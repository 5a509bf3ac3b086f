// Flood fill: the region of a whole 80 x 60 page (goal: under 1 ms), and of
// an 80 x 10,000 canvas (goal: under 20 ms), the region found and the cells
// to change listed. The page case also writes them through the page's road
// on the headless console, undo record and drawing included.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "console/headless.h"
#include "editor/editor.h"

namespace {

// The argument is the height; the whole canvas is one region.
void BM_FloodFillRegion(benchmark::State& state) {
  const int height = static_cast<int>(state.range(0));
  const std::vector<Cell> canvas(static_cast<std::size_t>(kColumns) * height, 0);
  const PageView view = ArrayView(canvas.data(), kColumns, height);
  for (auto _ : state) {
    CellWrites writes = FloodFill(view, 1, 1, FillMode::CharacterAndColor, '.', 0x1E);
    benchmark::DoNotOptimize(writes.data());
  }
}

// The whole 60-line page, status line hidden, filled by F6 F1's own steps.
void BM_FloodFillPageApplied(benchmark::State& state) {
  InstallHeadless();
  auto s = std::make_unique<EditorState>();
  s->Geometry.LineCount = kMaxRows;
  s->StatusShown = false;
  s->LastRow = kMaxRows;
  Attribute attribute = 0x1E;
  for (auto _ : state) {
    attribute = attribute == 0x1E ? 0x2F : 0x1E;  // each pass changes every cell
    BeginHistoryStep(*s);
    ApplyCellWrites(*s, FloodFill(ToolView(*s), 1, 1, FillMode::ColorOnly, 0, attribute));
    EndHistoryStep(*s);
    ClearHistory(s->History);
  }
}

}  // namespace

BENCHMARK(BM_FloodFillRegion)->ArgName("rows")->Arg(60)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FloodFillPageApplied)->Unit(benchmark::kMicrosecond);
