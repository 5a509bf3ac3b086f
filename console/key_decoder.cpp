#include "console/console.h"
// TODO(decoder helper): replace stubs.
KeyCode AltLetterKey(char) { return 0; }
DecodedKey DecodeKey(const std::uint8_t*, std::size_t, bool) { return {}; }
