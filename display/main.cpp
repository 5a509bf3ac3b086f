// zenview: turns argv into the command tail, installs the terminal front and
// runs the viewer.
#include "console/terminal_front.h"
#include "display/display.h"

int main(int argc, char** argv) {
  SetCommandTail(argc, argv);
  InstallTerminalFront(TerminalUse::InPlace);
  EndProgram(RunZenview());
  return 0;
}
