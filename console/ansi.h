// The ANSI interpreter that ConsoleWrite feeds.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "model/model.h"

struct VirtualDisplay;

// Renders bytes into the text memory of the display, at its DOS cursor, in an
// 80-column screen of the current text lines. Never reaches a terminal.
void AnsiWrite(VirtualDisplay& display, const Text& bytes);


// The interpreter on a screen of its own, for reading art: `Width` columns
// (the wrap column), as tall as the text goes down, up to `RowsMost` rows.
// The text is fed in pieces and renders as if written whole.
struct AnsiRendering {
  int Width = kColumns;         // columns of the picture, the wrap column
  int RowsMost = 0;             // rows kept; a text going further is cut there
  int Height = 0;               // rows the text reached, after FinishAnsiRendering
  std::vector<Cell> Cells;      // Width * Height, after FinishAnsiRendering
  bool Cut = false;             // the text went below RowsMost rows
  bool AskedBrightBackground = false;  // a colour asked for a bright background
  bool AskedBlink = false;      // SGR 5 or 6
  std::shared_ptr<VirtualDisplay> Screen;  // the interpreter's own screen while it runs
};
// A fresh rendering, blank in colour 7, the cursor at the top left.
void StartAnsiRendering(AnsiRendering& rendering, bool utf8, int width, int rowsMost);
void FeedAnsiRendering(AnsiRendering& rendering, std::string_view text);
void FinishAnsiRendering(AnsiRendering& rendering);
