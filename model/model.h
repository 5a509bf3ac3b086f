// The screen model both programs share: cells, attributes, geometry, texts
// and block records. Nothing here knows of terminals; block files go through
// the file services of console/.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// ---------------------------------------------------------------------------
// cell.cpp: cells, attributes and numbering
// ---------------------------------------------------------------------------

// Low byte the CP437 character, high byte the Attribute; 0 is the empty cell.
using Cell = std::uint16_t;
// Bits 0-3 foreground, 4-6 background, 7 blink (text forms).
using Attribute = std::uint8_t;

constexpr int kColumns = 80;
constexpr int kMaxRows = 60;
constexpr int kPageCells = kColumns * kMaxRows;  // 4800, the largest page

// The editor's own fixed attributes.
constexpr Attribute kAttrBlank = 0x00;   // black on black: blanks the bottom line
constexpr Attribute kAttrMarker = 0x04;  // red on black: cursor and chart markers
constexpr Attribute kAttrNormal = 0x07;  // light grey on black: start colour, banner
constexpr Attribute kAttrPrompt = 0x0F;  // white on black: prompts, status line

constexpr Cell MakeCell(std::uint8_t character, Attribute attribute) {
  return static_cast<Cell>(attribute << 8 | character);
}
constexpr std::uint8_t CellCharacter(Cell cell) { return cell & 0xFF; }
constexpr Attribute CellAttribute(Cell cell) { return cell >> 8; }

// Foreground 0-31 (16-31 blink) and background 0-7, masked, never refused.
Attribute MakeAttribute(int foreground, int background);
// Inverse of MakeAttribute for every attribute.
void SplitAttribute(Attribute attribute, int& foreground, int& background);

// (row - 1) * 80 + column, both counted from 1.
constexpr int CellIndex(int row, int column) { return (row - 1) * kColumns + column; }

// ---------------------------------------------------------------------------
// screen_form.cpp: the screen forms and the display codes
// ---------------------------------------------------------------------------

// The five screen forms, always 80 columns.
enum class ScreenMode { Text25, Text43, Text50, Graphics30, Graphics60 };

struct ScreenForm {
  ScreenMode Mode;
  int Lines;            // rows of the form
  bool Graphics;        // a VGA graphics form: two colours a cell, no blink
  int CharacterHeight;  // pixel rows of a character cell: 16 or 8
  const char* Option;   // the command-line option that asks for it; "" for the default
};

// The default form first, then the others in the order the command lines
// look for their options: the first option present wins.
extern const std::array<ScreenForm, 5> kScreenForms;
const ScreenForm& FormOf(ScreenMode mode);
// The form of that many lines, text or graphics; nullptr when there is none.
const ScreenForm* FindForm(int lines, bool graphics);
// The first form whose option the options text holds; nullptr for none.
const ScreenForm* FormInOptions(std::string_view options);

// DetectDisplay's classification of the adapter and its monitor, 1 to 11.
enum class DisplayCode {
  NotAsked = 0,          // before the first DetectDisplay
  Monochrome = 1,        // monochrome adapter; also a terminal without colours
  Hercules = 2,          // monochrome adapter whose status bit moves
  Cga = 3,               // neither EGA nor VGA BIOS: the first colour code
  EgaMonochrome = 4,     // EGA, monochrome configuration
  EgaColour = 5,         // EGA, colour configuration: offers 43 lines
  VgaMonochrome = 6,     // VGA driving a monochrome port
  VgaColour = 7,         // VGA with an analog colour display; a colour terminal
  McgaMonochrome = 8,    // display combination answers, active display 0Bh
  Mcga = 9,              // display combination answers, any other display
  EgaSwitchedColour = 10,  // EGA, colour configuration, switch bits 1 and 2 set
  VgaMonochromeDisplay = 11,  // VGA with an analog monochrome display on the colour port
};
// The codes of a VGA, which offers every form.
bool IsVga(DisplayCode code);
// The codes below Cga: a monochrome adapter, or no display at all.
bool LacksColour(DisplayCode code);

// ---------------------------------------------------------------------------
// text.cpp: byte strings with explicit length (byte 0 is an ordinary char)
// ---------------------------------------------------------------------------

using Text = std::string;

// Decimal, minus sign for negatives, no leading blank.
Text IntToText(long value);
// Blanks skipped anywhere, optional sign, digits; 32-bit accumulation, low 16 bits.
std::int16_t TextToInt(std::string_view text);
// Remove blanks and NULs at both ends / at the end / at the start.
Text TrimText(std::string_view text);
Text TrimRight(std::string_view text);
Text TrimLeft(std::string_view text);
// Only a-z change.
Text UpperText(std::string_view text);
// 1-based position of the first occurrence of needle, 0 when absent.
std::size_t FindText(std::string_view haystack, std::string_view needle);
// A name fit for a line on the terminal: control bytes (C0, DEL, C1) and bytes
// that are no UTF-8 become \xNN, so that no name can act on the terminal.
Text EscapeControls(std::string_view text);

// ---------------------------------------------------------------------------
// arguments.cpp: the programs' arguments, one word each as the shell split them
// ---------------------------------------------------------------------------

// What one argument holds. One made only of known options is options; one
// whose part from its first "/" is only known options is a name with options
// glued on ("pic/50"); anything else is a name, "/" and all. The known options
// are the screen forms' and the program's `extra` ones, in upper case ("/A");
// they match in any case.
struct ArgumentParts {
  Text Name;     // empty for options alone
  Text Options;  // upper case; empty when there are none
};
ArgumentParts SplitArgument(std::string_view argument, std::span<const std::string_view> extra);
// The block file a typed name means, in the case it was typed: a final "."
// stands for no extension and goes; a name without "." in its file part
// gets ".bin", or ".BIN" when that part holds no lower-case letter. Without
// a "/", a "." anywhere counts, as DOS had it for backslash paths.
Text BlockFileName(std::string_view typed);
// The name with the extension of its file part replaced by ".bin" or ".BIN",
// by the same rule of case; a name that ends in ".BIN" in any case stays.
Text WithBlockExtension(std::string_view name);
// Whether the file part of a name holds a lower-case letter: then what we add
// to it (an extension, a suffix) is added in lower case too.
bool TypedInLowerCase(std::string_view name);
// "--help" or "-h" anywhere asks for the syntax text, "--version" for the
// version line; help wins when both are there.
enum class InfoRequest { None, Help, Version };
InfoRequest AskedForInfo(const std::vector<Text>& arguments);

// ---------------------------------------------------------------------------
// screen_block.cpp: the block record and block files
// ---------------------------------------------------------------------------

constexpr std::int32_t kMaxBlockFileSize = 2 + 2 * kPageCells;  // 9602 bytes

// Element 0 the header word (width * 256 + height), then the cells row by row.
struct ScreenBlock {
  std::vector<std::uint16_t> Words;
};

// Width from the header taken as a signed 16-bit word, truncated toward zero.
int BlockWidth(const ScreenBlock& block);
// Low byte of the header word.
int BlockHeight(const ScreenBlock& block);
// Zero-filled array of width * height + 1 words.
void SizeBlock(ScreenBlock& block, int width, int height);

enum class BlockReadResult {
  Ok,
  Empty,      // FileSize 0 or less: nothing read, block untouched
  TooLarge,   // over 9602 bytes: nothing read, block untouched
  ReadFailed, // open, read or close failed: block replaced by an empty one
  BadHeader,  // width 0 or less, or height 0: block replaced by an empty one
};

// The readers' common steps. On Ok the block holds at least width * height + 1
// words; cells a short file does not hold are empty cells (0).
BlockReadResult ReadBlockFile(const Text& name, ScreenBlock& block);

enum class BlockWriteResult {
  Ok,
  CreateFailed,  // nothing written, any old file untouched
  WriteFailed,   // any old file untouched
};

// Sets element 0 and writes 2 + 2 * width * height bytes. The new bytes are
// moved into place only once all of them are written, so a failure never
// damages the file being replaced.
BlockWriteResult WriteBlockFile(const Text& name, ScreenBlock& block, int width, int height);
// The file's bytes for a block of 1-255 x 1-255 cells: sets element 0 (and
// adds empty cells the record lacks), then the little-endian words.
std::vector<std::uint8_t> BlockFileBytes(ScreenBlock& block, int width, int height);
