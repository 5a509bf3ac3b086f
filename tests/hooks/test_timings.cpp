/*
 * Overrides two console timeouts from the environment; text that is no number gives 0.
 */
#include "hooks/test_timings.h"

#include <cstdlib>

#include "console/terminal_front.h"

void ApplyTestTimings() {
  if (const char* stall = std::getenv("ZEN_TEST_STALL_MS")) SetStallTimeout(std::atoi(stall));
  if (const char* esc = std::getenv("ZEN_TEST_ESC_MS")) SetEscTimeout(std::atoi(esc));
}
