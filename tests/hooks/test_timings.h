// For the test builds of the programs alone: the waits that real use needs
// long (a terminal that stopped reading, a lone Esc) set from the
// environment, so that the tests of those paths take seconds.
#pragma once

#include "console/terminal_front.h"

// The front's waits, with ZEN_TEST_STALL_MS and ZEN_TEST_ESC_MS (in
// milliseconds) in place of the programs' own where they are set.
TerminalWaits TestTimings();
