// What the pseudo-terminal benchmarks share: the bytes a left drag sends
// step by step, and a program's peak memory measured in a child.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "pty/support/pty_session.h"

// A left press at row 2, column 1, then drag steps along the row and back,
// one a benchmark iteration, each timed until the position field shows it;
// the counter bytes_per_step is what the terminal got a step. False, with
// the error set on the state, when the editor did not follow.
bool MeasureDragSteps(benchmark::State& state, PtySession& session);

// Runs the session in a child process, so that RUSAGE_CHILDREN there speaks
// of the one program alone; returns its peak resident set in KiB, or -1 when
// the session says it went wrong.
template <typename Session>
long PeakKibOf(Session session) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (!session()) _exit(1);
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const long peak = usage.ru_maxrss;
    (void)!write(pipeEnds[1], &peak, sizeof peak);
    _exit(0);
  }
  close(pipeEnds[1]);
  long peak = -1;
  if (read(pipeEnds[0], &peak, sizeof peak) != static_cast<ssize_t>(sizeof peak)) peak = -1;
  close(pipeEnds[0]);
  waitpid(child, nullptr, 0);
  return peak;
}
