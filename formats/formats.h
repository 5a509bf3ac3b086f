// The art formats both programs read and write: one picture record and a
// reader and writer per format. Nothing here touches the screen.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

// ---------------------------------------------------------------------------
// picture.cpp: the picture record
// ---------------------------------------------------------------------------

// The tallest picture any reader keeps; taller ones are cut here.
constexpr int kPictureRowsMost = 10000;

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
