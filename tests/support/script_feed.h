// A script (support/key_script.h) queued on the headless console the way the
// terminal front delivers input: terminal bytes through its key reader, the
// keys of a read that ends a wait all taken and those that came while the
// program was busy dropped, mouse reports through the view of a terminal of
// the script's size.
#pragma once

#include <vector>

#include "support/key_script.h"

// Queues the steps after whatever the headless console already holds. Until
// a resize the terminal is as large as the screen.
void QueueScript(const std::vector<ScriptStep>& steps);
