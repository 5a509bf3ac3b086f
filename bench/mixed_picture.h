// The screen the output benchmarks draw: a picture rather than noise.
#pragma once

#include <vector>

#include "model/model.h"

// Runs of one colour, a few cells to a dozen long, of letters, shades and
// box-drawing characters, row by row; the same cells every time. The mask
// is applied to each attribute (0x7F: no blink).
std::vector<Cell> MixedPicture(int cellCount, Attribute attributeMask);
