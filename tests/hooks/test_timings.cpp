/*
 * Overwrites the default waits one by one; atoi turns text without a leading number into 0.
 */
#include "hooks/test_timings.h"

#include <cstdlib>

TerminalWaits TestTimings() {
  TerminalWaits waits;
  if (const char* stall = std::getenv("ZEN_TEST_STALL_MS")) waits.Stall = std::atoi(stall);
  if (const char* esc = std::getenv("ZEN_TEST_ESC_MS")) waits.LoneEsc = std::atoi(esc);
  return waits;
}
