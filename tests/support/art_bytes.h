// Art files written out byte by byte, for the tests of their readers.
#pragma once

#include <cstdint>
#include <string>

// The value's low bytes, least significant first, as the formats store them.
std::string Little(std::uint32_t value, int bytes);
// The 11 bytes that start an XBin: "XBIN", Ctrl-Z, width, height, font size
// and flags; the cells follow uncompressed when flags leave bit 2 clear.
std::string XbinHeader(int width, int height, int fontSize = 16, int flags = 0);
