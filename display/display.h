// The viewer: one straight sequence that draws a block or art file and
// ends, and the converter, which writes the picture as a file instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/program.h"
#include "formats/formats.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// zenview.cpp
// ---------------------------------------------------------------------------

// The whole program, from the display check to the drawing; returns the exit
// code, which main hands to EndProgram.
int RunZenview();
// The viewer's command line, read from its arguments one by one: the DOS
// options glued or apart, "--help", "-h" and "--version"; the first other
// word is the name, the rest the position.
struct ViewerCommand {
  Text Name;         // as typed; the extension rule comes later
  Text Position;     // "row,col", the words after the name joined by blanks
  Text Options;      // the known DOS options, upper case
  InfoRequest Info = InfoRequest::None;  // --help, -h, --version
};
ViewerCommand ReadViewerArguments(const std::vector<Text>& arguments);
// Draws the block's cells with their top-left cell at (row, column), cut at
// column 80 and row lineCount, and at the top and left edges as well.
void DrawBlock(const ScreenBlock& block, int row, int column, int height, int width,
               int lineCount, bool textScreen);

// ---------------------------------------------------------------------------
// font_list.cpp: the fonts a file or folder holds
// ---------------------------------------------------------------------------

// "--fonts" anywhere: list fonts instead of drawing or converting.
bool IsFontListCommand(const std::vector<Text>& arguments);
// One line per font (file, name, type, height, letters present, tab
// between), refusals on stderr; 1 when no font was found. Without a place
// given, the installed font folders.
int RunFontList(const std::vector<Text>& arguments);

// ---------------------------------------------------------------------------
// export.cpp: the converter's command line, its input and its output
// ---------------------------------------------------------------------------

// Whether the arguments ask for an export (or --info) rather than a drawing.
bool IsExportCommand(const std::vector<Text>& arguments);
// Reads the input and writes the picture; the exit code, 0, or 1 after an
// error line on stderr. Needs no terminal and draws nothing.
int RunExport(const std::vector<Text>& arguments);
// The lines --help adds below the syntax text.
void PrintExportHelp();
