#include "console/console.h"
// TODO(decoder helper): replace stubs.
char32_t Cp437ToUnicode(std::uint8_t code) { return code; }
int UnicodeToCp437(char32_t c) { return c < 128 ? static_cast<int>(c) : -1; }
