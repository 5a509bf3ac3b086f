// The editor in a pseudo-terminal: how long from exec to the first complete
// frame, and how much goes to the terminal for one typed character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

// Exec to the first full frame of the editor on an empty page; the argument
// is the form (25 or 50 lines).
void BM_EditorFirstFrame(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const std::vector<std::string> args = rows == 25 ? std::vector<std::string>{} : std::vector<std::string>{"/50"};
  ScratchDir dir;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PtySession session(ZENTILE_BIN, args, OptionsIn(dir, rows));
    if (!FirstFrameShown(session, 10000)) {
      state.SkipWithError("no first frame");
      break;
    }
    const auto shown = std::chrono::steady_clock::now();
    state.SetIterationTime(std::chrono::duration<double>(shown - start).count());
    bytes = session.RawOutput().size();
    if (!QuitEditor(session, 10000)) {
      state.SkipWithError("the editor did not quit with exit code 0");
      break;
    }
  }
  state.counters["first_frame_bytes"] = static_cast<double>(bytes);
}

// One typed character: the cell, the marker moving on, the status line's
// first cell and its position field. Bytes per key, and the time from the
// key sent to its frame shown.
void BM_EditorTypedCharacter(benchmark::State& state) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {}, OptionsIn(dir));
  if (!FirstFrameShown(session, 10000)) {
    state.SkipWithError("no first frame");
    return;
  }
  std::size_t keys = 0;
  std::size_t bytes = 0;
  int column = 1;
  for (auto _ : state) {
    const char typed = static_cast<char>('a' + keys % 26);
    column = column == 80 ? 1 : column + 1;
    const std::size_t before = session.RawOutput().size();
    const auto start = std::chrono::steady_clock::now();
    session.Type(std::string(1, typed));
    if (!PositionShown(session, 1, column, 10000)) {
      state.SkipWithError("the typed character was not shown");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes += session.RawOutput().size() - before;
    ++keys;
  }
  state.counters["bytes_per_key"] = keys > 0 ? static_cast<double>(bytes) / static_cast<double>(keys) : 0;
  if (!QuitEditor(session, 10000)) state.SkipWithError("the editor did not quit with exit code 0");
}

}  // namespace

BENCHMARK(BM_EditorFirstFrame)->Arg(25)->Arg(50)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EditorTypedCharacter)->UseManualTime()->Unit(benchmark::kMicrosecond);
