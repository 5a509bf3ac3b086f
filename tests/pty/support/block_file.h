// Block files as the tests write them: height, width, then a character and
// an attribute byte for each cell, row by row.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The cell bytes of these characters, all in one attribute.
std::string BlockCells(const std::string& characters, std::uint8_t attribute);
// The cell bytes of (character, attribute) pairs.
std::string BlockCells(const std::vector<std::pair<std::uint8_t, std::uint8_t>>& cells);
// The whole file: its two size bytes before the cells.
std::string BlockFile(int height, int width, const std::string& cells);
