#include "editor/editor.h"
// TODO(import helper): replace stubs.
void ImportAscii(EditorState&) {}
void ImportAnsi(EditorState&) {}
