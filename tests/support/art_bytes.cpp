/*
 * Builds art file bytes from numbers: the header's two-byte fields come from Little, lowest byte
 * first, so a width of 80 becomes 50 00 in hex.
 */
#include "support/art_bytes.h"

std::string Little(std::uint32_t value, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
  return out;
}

std::string XbinHeader(int width, int height, int fontSize, int flags) {
  std::string header = "XBIN\x1a" + Little(static_cast<std::uint32_t>(width), 2) +
                       Little(static_cast<std::uint32_t>(height), 2);
  header += static_cast<char>(fontSize);
  header += static_cast<char>(flags);
  return header;
}
