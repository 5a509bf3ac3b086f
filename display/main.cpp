// zenview: turns argv into the command tail, installs the terminal front and
// runs the viewer.
#include "console/terminal_front.h"
#ifdef ZEN_TEST_HOOKS
#include "hooks/test_timings.h"
#endif
#include "display/display.h"

int main(int argc, char** argv) {
  SetCommandTail(argc, argv);
#ifdef ZEN_TEST_HOOKS
  InstallTerminalFront(TerminalUse::InPlace, TestTimings());
#else
  InstallTerminalFront(TerminalUse::InPlace);
#endif
  EndProgram(RunZenview());
  return 0;
}
