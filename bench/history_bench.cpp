// The undo history in-process, through the loop's own keys: the time to
// undo and redo a full-page paste, and what typing costs the history.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <functional>
#include <memory>
#include <string>

#include "support/headless_run.h"

namespace {

void WritePatternPage(const std::string& name) {
  ScreenBlock block;
  SizeBlock(block, kColumns, kMaxRows);
  for (int i = 0; i < kPageCells; ++i)
    block.Words[i + 1] = MakeCell(static_cast<std::uint8_t>(33 + i % 190), static_cast<Attribute>(i * 37 % 255 + 1));
  WriteBlockFile(name, block, kColumns, kMaxRows);
}

// Runs the editor over the keys, then `work` on the state while the loop
// waits for its next key, then quits.
void RunThenMeasure(const std::string& tail, const std::function<void()>& keys,
                    const std::function<void(EditorState&)>& work) {
  InstallHeadless();
  SetCommandTail(tail);
  auto editor = std::make_unique<EditorState>();
  EditorState& s = *editor;
  keys();
  HeadlessPushProbe([&] { work(s); });
  PushKeys({kKeyF10, 'y'});
  EndProgram(RunZentile(s));
}

// One step is an undo or a redo of a paste of the whole 80 x 60 page over a
// repainted copy of itself, drawn on the screen as in use.
void BM_UndoRedoFullPagePaste(benchmark::State& state) {
  TempDir directory;
  WritePatternPage("PIC.BIN");
  RunThenMeasure(
      "PIC.BIN /60",
      [] {
        // Copy the whole page, paint it all in another colour, paste the copy back.
        PushKeys({kKeyAltF1, kKeyF3, kKeyF3, kKeyEnter, kKeyCtrlEnd, kKeyEnter});
        PushKeys({kKeyF2, kKeyF2, '7', kKeyEnter, kKeyF3, kKeyF1, kKeyEnter, kKeyCtrlHome, kKeyEnter});
        PushKeys({kKeyF3, kKeyF4, kKeyEnter});
      },
      [&](EditorState& s) {
        if (s.History.Steps.empty()) {
          state.SkipWithError("the paste made no step");
          return;
        }
        state.counters["cells_per_step"] = static_cast<double>(s.History.Steps.back().Changes);
        for (auto _ : state) {
          HandleLoopKey(s, kKeyAltZ);
          HandleLoopKey(s, kKeyAltY);
        }
        state.counters["seconds_per_step"] =
            benchmark::Counter(2, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
      });
}
BENCHMARK(BM_UndoRedoFullPagePaste)->Unit(benchmark::kMicrosecond);

// A thousand characters typed one key each: the bytes the history counts
// against its limit, and the heap it really holds for them.
void BM_HistoryPerThousandTypedCharacters(benchmark::State& state) {
  TempDir directory;
  for (auto _ : state) {
    RunThenMeasure("", [] {}, [&](EditorState& s) {
      const std::size_t heapBefore = mallinfo2().uordblks;
      for (int i = 0; i < 1000; ++i) HandleLoopKey(s, static_cast<KeyCode>('a' + i % 26));
      state.counters["history_bytes"] = static_cast<double>(HistoryBytes(s.History));
      state.counters["heap_bytes"] = static_cast<double>(mallinfo2().uordblks - heapBefore);
      state.counters["steps"] = static_cast<double>(s.History.Steps.size());
    });
  }
}
BENCHMARK(BM_HistoryPerThousandTypedCharacters)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
