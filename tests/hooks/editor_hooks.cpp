/*
 * Passes the variable's number to the editor; unset, it changes nothing.
 */
#include <cstdlib>

#include "editor/editor.h"
#include "hooks/test_timings.h"

void ApplyEditorTestHooks() {
  if (const char* place = std::getenv("ZEN_TEST_STALL_RESCUE_PLACE")) SetStalledRescuePlace(std::atoi(place));
}
