// zentile: turns argv into the command tail, installs the terminal front and
// runs the editor.
#include <cstdio>
#include <memory>
#include <new>

#include "editor/editor.h"

int main(int argc, char** argv) {
  Text tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  // The state holds the page itself; without room for it there is no editor.
  std::unique_ptr<EditorState> state(new (std::nothrow) EditorState());
  if (!state) {
    std::fputs("zentile: not enough memory for the page and the clipboard\n", stderr);
    return 1;
  }
  SetCommandTail(tail);
  InstallTerminalFront(TerminalUse::FullScreen);
  RunZentile(*state);
  return 0;
}
