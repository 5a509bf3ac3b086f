// The editor on a canvas, as a user meets it: the time from start to the
// first frame of a 1,000-row ANSI file (goal: under 50 ms), and the peak
// memory of an 80 x 10,000 canvas after 1,000 undo steps (goal: under
// 16 MiB).
#include <benchmark/benchmark.h>

#include "drag_steps.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>

#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/art_bytes.h"
#include "support/scratch_dir.h"

namespace {

// Colour art of blocks and shades, 1,000 rows of 80 cells.
std::string TallAnsi(int rows) {
  static const char* const kGlyphs[] = {"\xb0", "\xb1", "\xb2", "\xdb", "\xdc", "\xdf", " ", "#"};
  std::mt19937 random(5);
  std::string art;
  for (int row = 0; row < rows; ++row) {
    for (int run = 0; run < 8; ++run) {
      art += "\x1b[" + std::to_string(30 + random() % 8) + ";" + std::to_string(40 + random() % 8) + "m";
      for (int i = 0; i < 10; ++i) art += kGlyphs[random() % 8];
    }
    // A full row wraps by itself; the line end is for the rows that stop short.
    if (row % 3 == 0) art += "\r\n";
  }
  return art;
}

// An uncompressed XBin of 80 x rows empty cells.
std::string EmptyXbin(int rows) {
  std::string bytes = XbinHeader(80, rows);
  return bytes + std::string(2u * 80 * rows, '\0');
}

void SendAndWait(PtySession& editor, const std::string& bytes) {
  const std::size_t before = editor.RawOutput().size();
  editor.Type(bytes);
  editor.WaitFor([&] { return editor.RawOutput().size() > before; }, 300);
  editor.WaitQuiet(2, 1000);
}

void BM_TallAnsiToFirstFrame(benchmark::State& state) {
  ScratchDir directory;
  directory.Write("TALL.ANS", TallAnsi(1000));
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PtySession editor(ZENTILE_BIN, {"TALL.ANS"}, OptionsIn(directory));
    if (!FirstFrameShown(editor, 10000)) {
      state.SkipWithError("no first frame");
      return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(ms / 1000);
    state.PauseTiming();
    QuitEditor(editor);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TallAnsiToFirstFrame)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_PeakMemoryTallCanvasAfterUndoSteps(benchmark::State& state) {
  ScratchDir directory;
  directory.Write("TALL.XB", EmptyXbin(10000));
  long peak = 0;
  for (auto _ : state) {
    peak = PeakKibOf([&] {
      PtySession editor(ZENTILE_BIN, {"TALL.XB"}, OptionsIn(directory));
      if (!FirstFrameShown(editor, 10000)) return false;
      // 1,000 steps down the whole canvas: a character, then a screenful on.
      for (int step = 0; step < 1000; ++step) {
        SendAndWait(editor, std::string(1, static_cast<char>('A' + step % 26)));
        if (step % 3 == 2) SendAndWait(editor, "\x1b" "d");
      }
      for (int step = 0; step < 1000; ++step) SendAndWait(editor, xterm::kAltZ);
      return QuitEditor(editor, 10000);
    });
  }
  state.counters["peak_KiB"] = static_cast<double>(peak);
  if (peak < 0) state.SkipWithError("the editor stopped answering, or did not quit");
}
BENCHMARK(BM_PeakMemoryTallCanvasAfterUndoSteps)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
