// The half-block brush in a pseudo-terminal: what one drag step to the next
// cell sends to the terminal (the pixels set, the marker moved on, the
// position field).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

std::string Report(int button, int row, int column) {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

void BM_HalfBlockDragStepBytes(benchmark::State& state) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {}, OptionsIn(dir));
  if (!FirstFrameShown(session, 10000)) {
    state.SkipWithError("no first frame");
    return;
  }
  Press(session, xterm::kF7);
  if (!session.WaitForText(25, 5, "F7 - Brush Off", 10000)) {
    state.SkipWithError("the brush did not come on");
    return;
  }
  std::size_t steps = 0;
  std::size_t bytes = 0;
  const int row = 2;
  int column = 1;
  int step = 1;  // along the row and back
  session.Type(Report(0, row, column));
  if (!PositionShown(session, row, column, 10000)) {
    state.SkipWithError("the press did not move the brush");
    return;
  }
  for (auto _ : state) {
    if (column + step < 1 || column + step > 80) step = -step;
    column += step;
    const std::size_t before = session.RawOutput().size();
    const auto start = std::chrono::steady_clock::now();
    session.Type(Report(32, row, column));
    if (!PositionShown(session, row, column, 10000)) {
      state.SkipWithError("the drag step was not shown");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes += session.RawOutput().size() - before;
    ++steps;
  }
  state.counters["bytes_per_step"] = steps > 0 ? static_cast<double>(bytes) / static_cast<double>(steps) : 0;
  Press(session, xterm::kF7);
  if (!QuitEditor(session, 10000)) state.SkipWithError("the editor did not quit with exit code 0");
}

}  // namespace

BENCHMARK(BM_HalfBlockDragStepBytes)->UseManualTime()->Unit(benchmark::kMicrosecond);
