// zentile: turns argv into the command tail, installs the terminal front and
// runs the editor.
#include <memory>
#include <new>

#include "console/terminal_front.h"
#ifdef ZEN_TEST_HOOKS
#include "hooks/test_timings.h"
#endif
#include "editor/editor.h"

int main(int argc, char** argv) {
  // The state holds the page itself; without room for it there is no editor.
  // Default-initialised, not value-initialised: every member has its own
  // first value, and a clear of the whole state first would touch the pages
  // of the crash rescue's names, which wait for the first key.
  std::unique_ptr<EditorState> state(new (std::nothrow) EditorState);
  if (!state) return RefuseForMemory();
  SetCommandTail(argc, argv);
#ifdef ZEN_TEST_HOOKS
  InstallTerminalFront(TerminalUse::FullScreen, TestTimings());
  ApplyEditorTestHooks();
#else
  InstallTerminalFront(TerminalUse::FullScreen);
#endif
  EndProgram(RunZentile(*state));
  return 0;
}
