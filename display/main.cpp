// zenview: turns argv into the command tail, installs the terminal front and
// runs the viewer.
#include "display/display.h"

int main(int argc, char** argv) {
  Text tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  SetCommandTail(tail);
  InstallTerminalFront(TerminalUse::InPlace);
  RunZenview();
  return 0;
}
