#include "editor/editor.h"
// TODO(drawing helper): replace stubs.
void ColorMenu(EditorState&) {}
int ColorChooser(EditorState&, int) { return -1; }
