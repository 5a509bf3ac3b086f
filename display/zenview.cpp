#include "display/display.h"
// TODO(viewer helper): replace stubs.
void RunZenview() { EndProgram(0); }
void DrawBlock(const ScreenBlock&, int, int, int, int, int, bool) {}
