// The ANSI interpreter that ConsoleWrite feeds.
#pragma once

#include "model/model.h"

struct VirtualDisplay;

// Renders bytes into the text memory of the display, at its DOS cursor, in an
// 80-column screen of the current text lines. Never reaches a terminal.
void AnsiWrite(VirtualDisplay& display, const Text& bytes);

