/*
 * Builds repeatable input text for benchmarks in memory: coloured ANSI art and UTF-8 prose. Each
 * generator seeds its own engine with a constant and fits the result to the exact byte count.
 */
#include "ansi_art.h"

#include <random>

std::string AnsiArt(std::size_t bytes, bool utf8) {
  static const char* const kCp437[] = {"\xb0", "\xb1", "\xb2", "\xdb", "\xdc", "\xdf", " ", "#"};
  static const char* const kUtf8[] = {"\u2591", "\u2592", "\u2593", "\u2588", "\u2584", "\u2580", " ", "#"};
  std::mt19937 random(7);
  std::string art;
  // One pass adds at most 58 bytes (8 colour, 4 bold, 36 glyphs, 2 line end, 8 cursor move), so
  // the 64 spare mean the final resize only pads and never cuts an escape sequence.
  while (art.size() + 64 < bytes) {
    art += "\x1b[" + std::to_string(30 + random() % 8) + ";" + std::to_string(40 + random() % 8) + "m";
    if (random() % 5 == 0) art += "\x1b[1m";
    for (int i = 0; i < 12; ++i) art += (utf8 ? kUtf8 : kCp437)[random() % 8];
    if (random() % 7 == 0) art += "\r\n";
    if (random() % 29 == 0) art += "\x1b[" + std::to_string(1 + random() % 25) + ";" + std::to_string(1 + random() % 80) + "H";
  }
  art.resize(bytes, '#');
  return art;
}

std::string Utf8Prose(std::size_t bytes) {
  static const char* const kWords[] = {"the ", "harbour ", "caf\u00e9 ", "na\u00efve ", "light ", "over ",
                                       "water, ", "stra\u00dfe ", "and ", "boats.\n"};
  std::mt19937 random(11);
  std::string prose;
  while (prose.size() < bytes) {
    if (random() % 40 == 0) prose += "\u250c\u2500\u2500\u2500\u2510\n";
    prose += kWords[random() % 10];
  }
  // Cut at a character's start, so that the text stays valid UTF-8.
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(prose[end]) & 0xC0) == 0x80) --end;
  // A cut inside a two-byte letter drops its lead byte too; one 'x' then restores the length.
  prose.resize(end);
  prose.resize(bytes, 'x');
  return prose;
}
