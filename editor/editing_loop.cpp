#include "editor/editor.h"
// TODO(editor core helper): replace stubs.
void EditingLoop(EditorState&) {}
void HandleLoopKey(EditorState&, KeyCode) {}
void DrawStatusLine(EditorState&) {}
Text PositionText(int, int) { return Text(5, ' '); }
KeyCode StatusPrompt(EditorState&, const Text&) { return ReadKey(); }
void BlankBottomLine(const EditorState&) {}
bool MoveCursor(EditorState&, KeyCode) { return false; }
