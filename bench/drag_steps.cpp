/*
 * Plays a left drag into a running session as mouse reports and times each step until the cursor
 * position shows it. The benchmark must be registered with UseManualTime for these times to count.
 */
#include "drag_steps.h"

#include <chrono>
#include <string>

#include "pty/support/editor_session.h"

namespace {

// The report carries the column before the row: button 32, row 2, column 5 gives "<32;5;2M".
std::string Report(int button, int row, int column) {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(column) + ";" + std::to_string(row) + "M";
}

}  // namespace

bool MeasureDragSteps(benchmark::State& state, PtySession& session) {
  std::size_t steps = 0;
  std::size_t bytes = 0;
  const int row = 2;
  int column = 1;
  int step = 1;  // along the row and back
  session.Type(Report(0, row, column));
  if (!PositionShown(session, row, column, 10000)) {
    state.SkipWithError("the press did not move the cursor");
    return false;
  }
  for (auto _ : state) {
    // Turns at the ends, 80 going to 79, so each step expects a new position and cannot match the
    // old one.
    if (column + step < 1 || column + step > 80) step = -step;
    column += step;
    const std::size_t before = session.RawOutput().size();
    const auto start = std::chrono::steady_clock::now();
    session.Type(Report(32, row, column));
    if (!PositionShown(session, row, column, 10000)) {
      state.SkipWithError("the drag step was not shown");
      return false;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    bytes += session.RawOutput().size() - before;
    ++steps;
  }
  state.counters["bytes_per_step"] = steps > 0 ? static_cast<double>(bytes) / static_cast<double>(steps) : 0;
  return true;
}
