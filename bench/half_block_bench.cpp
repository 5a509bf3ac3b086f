// The half-block brush in a pseudo-terminal: what one drag step to the next
// cell sends to the terminal (the pixels set, the marker moved on, the
// position field).
#include <benchmark/benchmark.h>

#include <string>

#include "drag_steps.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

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
  if (!MeasureDragSteps(state, session)) return;
  Press(session, xterm::kF7);
  if (!QuitEditor(session, 10000)) state.SkipWithError("the editor did not quit with exit code 0");
}

}  // namespace

BENCHMARK(BM_HalfBlockDragStepBytes)->UseManualTime()->Unit(benchmark::kMicrosecond);
