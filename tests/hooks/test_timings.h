// For the test builds of the programs alone: the waits that real use needs
// long (a terminal that stopped reading, a lone Esc) set from the
// environment, so that the tests of those paths take seconds.
#pragma once

#include "console/terminal_front.h"

// The front's waits, with ZEN_TEST_STALL_MS and ZEN_TEST_ESC_MS (in
// milliseconds) in place of the programs' own where they are set.
TerminalWaits TestTimings();
// The editor's alone (editor_hooks.cpp): ZEN_TEST_STALL_RESCUE_PLACE, the
// rescue place (1 beside the file ... 4 the temporary directory) whose
// writer never finishes, as on a disk that stopped answering.
void ApplyEditorTestHooks();
