#include "editor/editor.h"
// TODO(blocks helper): replace stubs.
void FileMenu(EditorState&) {}
bool PromptFileName(EditorState&) { return false; }
void SaveBlock(EditorState&, int, int, int, int) {}
void LoadBlock(EditorState&) {}
