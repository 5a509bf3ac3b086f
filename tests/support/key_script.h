// Key scripts in a readable text form, as the fixture cases write them:
//   F3 F2 Down*3 Enter "Hello" y Alt+X Ctrl+Home "\xC4"*10   # a comment
// A named key, a single character typed as itself, or a quoted text typed
// character by character (\xNN, \" and \\ inside); *N repeats either.
#pragma once

#include <string>
#include <vector>

#include "console/program.h"

// The keys of the script; false with the offending word in `error`.
bool ParseKeyScript(const std::string& script, std::vector<KeyCode>& keys, std::string& error);
