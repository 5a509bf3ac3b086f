#include "editor/editor.h"
// TODO(editor core helper): replace stubs.
void RedrawRect(EditorState&, int, int, int, int) {}
void PaintRect(EditorState&, int, int, int, int, Attribute) {}
void CopyRectOut(EditorState&, int, int, int, int, Cell*) {}
void CopyRectIn(EditorState&, int, int, int&, int&, const Cell*) {}
void SaveBottomRow(EditorState&) {}
void RestoreBottomRow(EditorState&) {}
void PlaceCharacter(EditorState&, int) {}
void PenPaint(EditorState&) {}
