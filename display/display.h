// The viewer: one straight sequence that draws a block file and ends, and
// its exports, which write the picture as a file instead.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/program.h"
#include "console/terminal_output.h"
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

// The cells an export writes, row by row.
struct ExportPicture {
  int Width = 0;
  int Height = 0;
  std::vector<Cell> Cells;
};

// Whether the arguments ask for an export rather than a drawing.
bool IsExportCommand(const std::vector<Text>& arguments);
// Reads the input and writes the picture; the exit code, 0, or 1 after an
// error line on stderr. Needs no terminal and draws nothing.
int RunExport(const std::vector<Text>& arguments);
// The lines --help adds below the syntax text.
void PrintExportHelp();
// The block's cells, cut at 80 columns.
ExportPicture PictureOfBlock(const ScreenBlock& block);

// ---------------------------------------------------------------------------
// export_ansi.cpp: CP437 with the colour sequences of a DOS console driver
// ---------------------------------------------------------------------------

// What the SAUCE record says besides the picture's size.
struct SauceFields {
  Text Title;   // at most 35 characters, CP437
  Text Author;  // at most 20
  Text Group;   // at most 20
  Text Date;    // CCYYMMDD
  bool Ice = false;  // bit 7 is a bright background, not blink
};
// The codes a DOS console acts on instead of drawing (BEL, BS, TAB, LF, CR,
// Ctrl-Z, ESC); an ANSI file shows a blank in their place.
bool IsAnsiControlCode(std::uint8_t code);
// The whole file: the picture, ESC[0m, Ctrl-Z and the 128-byte SAUCE record.
std::string ExportAnsi(const ExportPicture& picture, const SauceFields& sauce);
// A text as CP437, cut to `length` characters: UTF-8 when all of it is, as
// the import reads a file, else CP437 bytes; control codes become '?'.
Text SauceText(const Text& text, std::size_t length);

// ---------------------------------------------------------------------------
// export_utf8.cpp: the front's glyphs in SGR colours, for cat and less -R
// ---------------------------------------------------------------------------

// One line per row ending in ESC[0m and LF; with `ice` bit 7 is a bright
// background, else blink.
std::string ExportUtf8(const ExportPicture& picture, ColourDepth depth, bool ice);

// ---------------------------------------------------------------------------
// console_font.cpp: the Linux console font the pictures are drawn with
// ---------------------------------------------------------------------------

// Debian's console-data ships it.
constexpr char kConsoleFontPath[] = "/usr/share/consolefonts/default8x16.psf.gz";

// Eight-pixel-wide glyphs in CP437 order, one byte a scan line, bit 7 the
// leftmost pixel.
struct ConsoleFont {
  int Height = 0;
  std::vector<std::uint8_t> Glyphs;  // 256 * Height bytes
};
// Reads a PSF 1 or 2 font, gzipped or not, and takes the glyph of each CP437
// code through its Unicode table (the font's own order when it has none; a
// code the table lacks is blank). False with the error line's text.
bool LoadConsoleFont(const Text& path, ConsoleFont& font, Text& error);

// ---------------------------------------------------------------------------
// export_png.cpp: the picture as the VGA shows it
// ---------------------------------------------------------------------------

// A 4-bit paletted PNG in the exact VGA palette, cells of cellWidth (8, or
// 9 with the line-graphics codes C0h-DFh repeating their eighth column) by
// the font's height; blink drawn steady, bit 7 a bright background with ice.
bool ExportPng(const ExportPicture& picture, const ConsoleFont& font, int cellWidth, bool ice,
               std::string& png, Text& error);
// The same with the console font, which it loads first.
bool EncodePng(const ExportPicture& picture, int cellWidth, bool ice, std::string& png, Text& error);
