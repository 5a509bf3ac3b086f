#include "console/console.h"
// TODO(import helper): replace stubs.
void AnsiWrite(VirtualDisplay&, const Text&) {}
void AnsiReset() {}
