#include "editor/editor.h"
// TODO(editor core helper): replace stubs.
const Text kPenUpHint = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgDn-PenDn        ";
const Text kPenDownHint = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgUp-PenUp        ";
const Text kBlankLine(80, ' ');
void RunZentile(EditorState&) { EndProgram(0); }
Text UnscrambleBanner() { return {}; }
