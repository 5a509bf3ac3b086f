/*
 * Fills a cell list from a fixed-seed generator, so every call with the same arguments yields the
 * same picture.
 */
#include "mixed_picture.h"

#include <cstdint>

std::vector<Cell> MixedPicture(int cellCount, Attribute attributeMask) {
  static constexpr std::uint8_t kGlyphs[] = {'A', 'z', '#', '.', 0xB0, 0xB1, 0xB2, 0xDB,
                                             0xC4, 0xCD, 0xB3, 0xBA, 0xC9, 0xBB, 0x03, ' '};
  std::vector<Cell> cells;
  std::uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  Attribute attribute = 0x1E;
  int left = 0;
  for (int index = 0; index < cellCount; ++index) {
    if (left-- == 0) {
      attribute = static_cast<Attribute>(next() & attributeMask);
      // Counts the cells after this one: a draw of 3 gives a run of 4, so runs span 1 to 12.
      left = static_cast<int>(next() % 12);
    }
    cells.push_back(MakeCell(kGlyphs[next() % 16], attribute));
  }
  return cells;
}
