#include "editor/editor.h"
// TODO(drawing helper): replace stub.
void CharacterChart(EditorState&) {}
