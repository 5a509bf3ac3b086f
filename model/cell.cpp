#include "model/model.h"
// TODO(model helper): replace stubs.
Attribute MakeAttribute(int, int) { return 0; }
void SplitAttribute(Attribute, int& f, int& b) { f = 0; b = 0; }
int LineCount(ScreenMode) { return 25; }
bool IsGraphics(ScreenMode) { return false; }
