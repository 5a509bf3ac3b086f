// Draws the sample block that the run command opens in the editor.
#include "console/console.h"
// TODO(model helper): draw a real sample.
int main(int argc, char** argv) { return argc > 1 && argv[1] ? 0 : 1; }
