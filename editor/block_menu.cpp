#include "editor/editor.h"
// TODO(blocks helper): replace stubs.
void BlockMenu(EditorState&) {}
bool SelectRectangle(EditorState&) { return false; }
