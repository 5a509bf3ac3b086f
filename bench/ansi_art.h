// The ANSI art the import benchmarks read.
#pragma once

#include <cstddef>
#include <string>

// Colour art of blocks and shades, of exactly the size given: in CP437, or
// in UTF-8 as today's editors write it (each block three bytes).
std::string AnsiArt(std::size_t bytes, bool utf8 = false);
// Text as people write it in UTF-8: mostly ASCII words, some accented
// letters, now and then a box-drawing line.
std::string Utf8Prose(std::size_t bytes);
