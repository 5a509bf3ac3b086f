#include "editor/editor.h"
// TODO(editor core helper): replace stubs.
void InstallRecovery(EditorState&) {}
Text SaveRecoveryFile(EditorState&) { return {}; }
