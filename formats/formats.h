// The art formats both programs read and write: one picture record and a
// reader and writer per format. Nothing here touches the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/palette.h"
#include "model/model.h"

// ---------------------------------------------------------------------------
// picture.cpp: the picture record
// ---------------------------------------------------------------------------

// The tallest picture any reader keeps; taller ones are cut here.
constexpr int kPictureRowsMost = 10000;
// The most cells any reader takes: 10,000 rows of 6,710 columns.
constexpr std::size_t kPictureCellsMost = std::size_t{1} << 26;

// The SAUCE record's fields, as read or to be written. Text fields are CP437
// without their padding.
struct Sauce {
  bool Present = false;          // the file had a record (or one is to be written)
  Text Title;                    // at most 35 characters
  Text Author;                   // at most 20
  Text Group;                    // at most 20
  Text Date;                     // CCYYMMDD; empty means today when written
  std::uint32_t FileSize = 0;    // as read; a writer sets its own
  std::uint8_t DataType = 0;     // 1 character, 5 BinaryText, 6 XBin
  std::uint8_t FileType = 0;
  std::uint16_t TInfo1 = 0, TInfo2 = 0, TInfo3 = 0, TInfo4 = 0;
  std::uint8_t Flags = 0;        // TFlags: bit 0 iCE, bits 1-2 spacing, 3-4 aspect
  Text FontName;                 // TInfoS, without its NULs
  std::vector<Text> Comments;    // 64-character lines, padding removed
};

// A canvas of cells with what its file said about it.
struct Picture {
  int Width = 0;                 // columns, 1 and up
  int Height = 0;                // rows
  std::vector<Cell> Cells;       // Width * Height, row by row
  ::Sauce Sauce;                 // the record the file carried, if any
  bool Ice = false;              // bit 7 of an attribute is a bright background
  bool HasPalette = false;       // Palette holds the file's own colours (XBin)
  std::array<std::uint8_t, 48> Palette{};  // red, green, blue 0-63 per colour
  int FontHeight = 0;            // scan lines of Font's glyphs; 0 without a font (XBin)
  std::vector<std::uint8_t> Font;  // 256 * FontHeight bytes, bit 7 leftmost
};

// A picture of those cells and nothing else said of it.
Picture PictureOf(int width, int height, std::vector<Cell> cells);
// Gives the picture that size, every cell empty (0).
void SizePicture(Picture& picture, int width, int height);
// The cell at (row, column), both from 0; the caller keeps them in range.
inline Cell& PictureCell(Picture& picture, int row, int column) {
  return picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
}
inline Cell PictureCell(const Picture& picture, int row, int column) {
  return picture.Cells[static_cast<std::size_t>(row) * picture.Width + column];
}

// ---------------------------------------------------------------------------
// sauce.cpp: the SAUCE record at the end of art files
// ---------------------------------------------------------------------------

constexpr std::size_t kSauceRecordBytes = 128;
constexpr std::uint8_t kSauceCharacter = 1;   // DataType of ANSI and text
constexpr std::uint8_t kSauceBinaryText = 5;
constexpr std::uint8_t kSauceXbin = 6;
constexpr std::uint8_t kSauceFileTypeAscii = 0;
constexpr std::uint8_t kSauceFileTypeAnsi = 1;
constexpr std::uint8_t kSauceFileTypeAnsimation = 2;
constexpr std::uint8_t kSauceIce = 0x01;         // TFlags bit 0
constexpr std::uint8_t kSauceSpacingMask = 0x06;  // TFlags bits 1-2
constexpr std::uint8_t kSauceSpacing8 = 0x02;
constexpr std::uint8_t kSauceSpacing9 = 0x04;

// The record at the end of the bytes, comments and all, and where the
// content before it (and before its Ctrl-Z) ends. Without a record: true,
// Present false, the content all of the bytes. False with the error line's
// text for a record that cannot be so, as comments reaching before the file.
bool ReadSauce(std::string_view bytes, Sauce& sauce, std::size_t& contentEnd, Text& error);
// What follows `contentSize` bytes of content: Ctrl-Z, the comment block and
// the record, its FileSize that content's size and its date today's when it
// has none.
std::string SauceTail(const Sauce& sauce, std::size_t contentSize);
// A text as CP437, cut to `length` characters: UTF-8 when all of it is, as
// the import reads a file, else CP437 bytes; control codes become '?'.
Text SauceText(const Text& text, std::size_t length);
// Today as CCYYMMDD.
Text TodayAsSauceDate();

// ---------------------------------------------------------------------------
// xbin.cpp: XBin, cells with their own palette and font
// ---------------------------------------------------------------------------

// The whole file, its SAUCE record included; `cut` tells whether rows past
// kPictureRowsMost were dropped. False with the error line.
bool ReadXbin(std::string_view bytes, Picture& picture, bool& cut, Text& error);
// Compressed where that saves bytes, with the picture's palette and font
// when it has them; SAUCE of DataType 6 unless withSauce is false.
std::string WriteXbin(const Picture& picture, bool withSauce);

// ---------------------------------------------------------------------------
// binary_text.cpp: the scene's .BIN, cells and nothing else
// ---------------------------------------------------------------------------

constexpr int kBinaryTextWidthUnknown = 160;  // the width of a file that does not say
constexpr int kBinaryTextWidthMost = 510;     // SAUCE's FileType holds width / 2
bool ReadBinaryText(std::string_view bytes, Picture& picture, bool& cut, Text& error);
// An odd width gets a blank column on the right, as the record can only
// hold even ones. False with the error line for a picture over 510 columns.
bool WriteBinaryText(const Picture& picture, bool withSauce, std::string& out, Text& error);

// ---------------------------------------------------------------------------
// block_format.cpp: our own block files
// ---------------------------------------------------------------------------

// The block's cells, cut at 80 columns.
Picture PictureOfBlock(const ScreenBlock& block);
// Read as the viewer reads a block; false with the error line.
bool ReadBlockPicture(const Text& name, Picture& picture, Text& error);
// False with the error line naming the size for a picture no block holds.
bool WriteBlockPicture(const Picture& picture, std::string& out, Text& error);

// ---------------------------------------------------------------------------
// ansi_format.cpp: ANSI art, read through the console's interpreter and
// written with the colour sequences of a DOS console driver
// ---------------------------------------------------------------------------

// The codes a DOS console acts on instead of drawing (BEL, BS, TAB, LF, CR,
// Ctrl-Z, ESC); an ANSI file shows a blank in their place.
bool IsAnsiControlCode(std::uint8_t code);
// Renders the file's text (its bytes given; the name for the text form),
// as wide as its SAUCE says or 80, as tall as the rows it draws on or as its
// SAUCE says, whichever is more. `cut` tells whether rows past kPictureRowsMost were dropped.
bool ReadAnsi(const Text& name, std::string_view bytes, Picture& picture, bool& cut, Text& error);
// The whole file: the picture, ESC[0m, then Ctrl-Z and a SAUCE record
// unless withSauce is false.
std::string WriteAnsi(const Picture& picture, bool withSauce);

// ---------------------------------------------------------------------------
// utf8_format.cpp: text, read as /A reads it and written in SGR colours
// ---------------------------------------------------------------------------

// The lines, 80 cells wide, the cells the text does not fill empty (0).
bool ReadText(const Text& name, std::string_view bytes, Picture& picture, bool& cut, Text& error);
// One line per row ending in ESC[0m and LF; with the picture's Ice bit 7 is
// a bright background, else blink. Blanks on black at a line's end are left
// out.
std::string WriteUtf8(const Picture& picture, ColourDepth depth);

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
// png_format.cpp: the picture as the VGA shows it
// ---------------------------------------------------------------------------

// A 4-bit paletted PNG, cells of cellWidth (8, or 9 with the line-graphics
// codes C0h-DFh repeating their eighth column) by the font's height; blink
// drawn steady, bit 7 a bright background with the picture's Ice. The
// picture's own palette and font, when it has them, win over the VGA's and
// the font given.
bool ExportPng(const Picture& picture, const ConsoleFont& font, int cellWidth, std::string& png, Text& error);
// The same with the console font, which it loads first when the picture
// has no font of its own.
bool EncodePng(const Picture& picture, int cellWidth, std::string& png, Text& error);

// ---------------------------------------------------------------------------
// detect.cpp: which format a file is in
// ---------------------------------------------------------------------------

enum class FileFormat { Block, Ansi, Text, Xbin, BinaryText };
// "XBIN" and Ctrl-Z at the start; then a SAUCE record's DataType and
// FileType (for a .BIN only BinaryText's); then the extension (.ANS .ASC
// .NFO .DIZ .ICE, .XB); else a block.
FileFormat DetectFormat(const Text& name, std::string_view bytes);
// "block", "ansi", "text", "xbin", "bin", as --from names them.
const char* FormatOptionName(FileFormat format);
bool FormatOfOptionName(std::string_view name, FileFormat& format);
// The format of a file by name, read whole; a block when it cannot be read.
FileFormat DetectFileFormat(const Text& name);
// As --info says it.
const char* FormatTitle(FileFormat format);

// What reading a file gave, besides the picture.
struct PictureRead {
  FileFormat Format = FileFormat::Block;
  bool Cut = false;  // rows past kPictureRowsMost were dropped
};
// The file (a typed name takes a block's extension rule), in the format
// forced or the one detected. False with the error line: "File not found.",
// "Error reading file.", "Invalid file format." or the reader's own.
bool ReadPictureFile(const Text& typedName, const FileFormat* forced, Picture& picture, PictureRead& read,
                     Text& error);

// ---------------------------------------------------------------------------
// thedraw_font.cpp: TheDraw fonts (.TDF), read, written and laid out as text
// ---------------------------------------------------------------------------

enum class FontType : std::uint8_t { Outline = 0, Block = 1, Colour = 2 };

constexpr int kFontLetters = 94;         // "!" (21h) to "~" (7Eh)
constexpr int kFontNameMost = 12;
constexpr int kFontSpacingMost = 40;

// One letter: Width x Height cells, row by row. A cell 0 is transparent: the
// glyph's blanks and the ends of its short rows. Block fonts store the
// character with attribute 0 and take the current colour when placed.
struct FontGlyph {
  bool Present = false;
  int Width = 0;
  int Height = 0;
  std::vector<Cell> Cells;
};

struct TheDrawFont {
  Text Name;                 // CP437, at most 12 characters
  FontType Type = FontType::Colour;
  int Spacing = 0;           // blank columns between letters
  std::array<FontGlyph, kFontLetters> Letters;
};

// What one file held: the fonts that can be drawn, and a line for each one
// refused, naming the file and the font.
struct FontFile {
  std::vector<TheDrawFont> Fonts;
  std::vector<Text> Refused;
};

// Reads every font of a .TDF file's bytes. False, with the error line, when
// the file is no font file at all (wrong header, nothing after it); a bad
// font inside it is refused alone and the reading goes on with the next one
// when its end can still be told.
bool ReadFontFile(const std::vector<std::uint8_t>& bytes, const Text& fileName, FontFile& file,
                  Text& error);
// The bytes of a .TDF file holding these fonts (colour or block).
std::vector<std::uint8_t> FontFileBytes(const std::vector<TheDrawFont>& fonts);
// The glyph a character is drawn with: its own, else its other case; nullptr
// when the font has neither (the character is left out).
const FontGlyph* FontLetter(const TheDrawFont& font, unsigned char character);
// The tallest letter's height: the height of a line of text.
int FontHeight(const TheDrawFont& font);
// The letters present, in code order.
Text FontLettersPresent(const TheDrawFont& font);
// "colour", "block" or "outline".
const char* FontTypeName(FontType type);

enum class TextAlign { Left, Centre, Right };
// Lays out a text in the font: lines of letters no wider than `wrapWidth`,
// broken at blanks where a line would pass it (else inside a word), each
// aligned within wrapWidth. Block letters take `attribute`. Transparent cells
// stay 0. The picture is wrapWidth wide (a single letter wider than that
// widens it) and as tall as its lines.
void LayOutFontText(const TheDrawFont& font, std::string_view text, Attribute attribute, int wrapWidth,
                    TextAlign align, Picture& picture);

// ---------------------------------------------------------------------------
// font_library.cpp: where fonts are found
// ---------------------------------------------------------------------------

// A font and the file it came from.
struct FoundFont {
  Text File;
  TheDrawFont Font;
};
struct FontLibrary {
  std::vector<FoundFont> Fonts;  // in the order found
  std::vector<Text> Refused;     // one line per file or font that could not be used
};
// The folders searched when no font is named: $XDG_DATA_HOME/zentile/fonts
// (~/.local/share/zentile/fonts without it), then share/zentile/fonts beside
// the program's own installation, then the fonts folder of a build tree.
std::vector<Text> FontFolders();
// Adds the fonts of a .TDF file, or of every .tdf file in a folder (in
// name order; not its subfolders). A file that cannot be read or is no font
// file adds a line to Refused.
void AddFonts(const Text& fileOrFolder, FontLibrary& library);
// Every font of every folder FontFolders names; a missing folder adds nothing.
FontLibrary FindInstalledFonts();
// The font a "FILE[:NAME]" argument names: the file's first font, or its
// font of that name (any case). False with the error line.
bool LoadNamedFont(const Text& argument, FoundFont& found, Text& error);
