// The viewer: one straight sequence that draws a block file and ends.
#pragma once

#include "console/program.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// zenview.cpp
// ---------------------------------------------------------------------------

// The whole program, from the display check to the drawing; returns the exit
// code, which main hands to EndProgram.
int RunZenview();
// Draws the block's cells with their top-left cell at (row, column), cut at
// column 80 and row lineCount, and at the top and left edges as well.
void DrawBlock(const ScreenBlock& block, int row, int column, int height, int width,
               int lineCount, bool textScreen);
