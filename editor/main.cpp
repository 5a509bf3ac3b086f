// zentile: turns argv into the command tail, installs the terminal front and
// runs the editor.
#include <memory>

#include "editor/editor.h"

int main(int argc, char** argv) {
  Text tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  SetCommandTail(tail);
  InstallTerminalFront(TerminalUse::FullScreen);
  auto state = std::make_unique<EditorState>();
  RunZentile(*state);
  return 0;
}
