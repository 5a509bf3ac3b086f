#include "editor/editor.h"
// TODO(drawing helper): replace stubs.
void DrawMenu(EditorState&) {}
void DrawStep(EditorState&, KeyCode) {}
