#include "console/console.h"
// TODO(terminal helper): replace stubs.
void InstallTerminalFront(TerminalUse) { InstallHeadless(1); }
void SetEscTimeout(int) {}
