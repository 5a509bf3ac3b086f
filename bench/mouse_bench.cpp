// The mouse in the editor in a pseudo-terminal: what one drag step to the
// next cell sends to the terminal, with the pen down (the cell left
// recoloured) and with a draw style (the cell left takes a line).
#include <benchmark/benchmark.h>

#include <string>

#include "drag_steps.h"
#include "pty/support/editor_session.h"
#include "pty/support/pty_session.h"
#include "pty/support/xterm_keys.h"
#include "support/scratch_dir.h"

namespace {

// The argument: 0 pen down, 1 double lines.
void BM_MouseDragStepBytes(benchmark::State& state) {
  ScratchDir dir;
  PtySession session(ZENTILE_BIN, {}, OptionsIn(dir));
  if (!FirstFrameShown(session, 10000)) {
    state.SkipWithError("no first frame");
    return;
  }
  if (state.range(0) == 0) {
    Press(session, xterm::kPageDown);
  } else {
    Press(session, xterm::kF4);
    Press(session, xterm::kF2);
  }
  if (!MeasureDragSteps(state, session)) return;
  if (!QuitEditor(session, 10000)) state.SkipWithError("the editor did not quit with exit code 0");
}

}  // namespace

BENCHMARK(BM_MouseDragStepBytes)->ArgName("style")->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);
