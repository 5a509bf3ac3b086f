/*
 * Builds the bytes of a block in memory; the caller sees to it that the cells match the size.
 */
#include "pty/support/block_file.h"

std::string BlockCells(const std::string& characters, std::uint8_t attribute) {
  std::string bytes;
  for (char c : characters) {
    bytes += c;
    bytes += static_cast<char>(attribute);
  }
  return bytes;
}

std::string BlockCells(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& cells) {
  std::string bytes;
  for (const auto& [character, attribute] : cells) {
    bytes += static_cast<char>(character);
    bytes += static_cast<char>(attribute);
  }
  return bytes;
}

std::string BlockFile(int height, int width, const std::string& cells) {
  // Each size takes one byte, so 25 by 80 starts the file with 0x19 0x50.
  return std::string{static_cast<char>(height), static_cast<char>(width)} + cells;
}
