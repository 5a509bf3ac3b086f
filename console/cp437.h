// CP437, the PC's character set, and Unicode.
#pragma once

#include <cstddef>
#include <cstdint>

// The glyph each code shows, with the graphic glyphs for 01h-1Fh and 7Fh;
// 00h and FFh show as blanks.
char32_t Cp437ToUnicode(std::uint8_t code);
// The CP437 code of a character typed as Unicode, or -1 when CP437 lacks it.
int UnicodeToCp437(char32_t character);

// UTF-8 read a byte at a time, so that a character may be cut between two
// reads of a file.
struct Utf8Reader {
  char32_t Partial = 0;    // the bits of the character so far
  int Needed = 0;          // continuation bytes still to come
  std::uint8_t Low = 0x80;   // the range the next continuation byte must lie in:
  std::uint8_t High = 0xBF;  // narrower after E0, ED, F0 and F4 (no overlong forms, surrogates or past 10FFFF)
  bool Begun = false;      // a character has come: a BOM now is no longer the text's first
  // The import's: the last character that became a cell (0 for none), and
  // the code that cell becomes when a combining mark composes with it.
  char32_t Last = 0;
  int Recomposed = -1;     // kNoCell, or the new code of the cell before
};
enum class Utf8Step {
  Pending,    // the byte belongs to a character still open
  Character,  // a character is complete
  Invalid,    // no character can hold the byte here
};
// One byte. A byte that breaks an open character is not taken: the open
// character is forgotten, and the caller may give that byte again.
Utf8Step Utf8Feed(Utf8Reader& reader, std::uint8_t byte, char32_t& character);
// Whether a file is UTF-8, its bytes given in any number of pieces: all of
// it valid, and at least one character of more than one byte.
struct Utf8Check {
  std::uint8_t State = 0;  // where a character cut by the last piece stands
  bool Invalid = false;
  bool MultiByte = false;
};
void Utf8CheckBytes(Utf8Check& check, const char* bytes, std::size_t count);
// After the last piece: a character cut off by the end fails too.
bool Utf8CheckPassed(const Utf8Check& check);
// The character whose bytes start at a byte from 80h up, all of them at hand
// (four may be read): its length, or 0 when those bytes are no character.
int Utf8Whole(const std::uint8_t* at, char32_t& character);

constexpr int kNoCell = -1;
// The cell an imported character becomes: its CP437 code through the
// front's table, the graphic glyphs of 01h-1Fh and 7Fh included, or the code
// of a glyph that draws it closely; '?' when there is none (a wide character
// too: it takes one cell); kNoCell for a combining mark, which takes none,
// and for a BOM that opens the text.
int ImportedCharacter(char32_t character, bool first);
// One byte of imported UTF-8 text: the cells it completes, 0 to 2, into
// cells. A broken or stray sequence is one '?', and the byte that broke it
// is read afresh. A combining mark that composes (NFC) with the character
// before it into one CP437 has sets reader.Recomposed to that code: the
// caller's cell before becomes it (e and U+0301 are é).
int Utf8ImportByte(Utf8Reader& reader, std::uint8_t byte, int (&cells)[2]);

// ---------------------------------------------------------------------------
// close_glyphs.cpp: characters CP437 draws closely under another code
// ---------------------------------------------------------------------------

enum class CloseGroup { Eighth, Quadrant, Sextant, Box, Arrow, Shape, Punctuation };
struct CloseGlyph {
  char32_t Character;
  std::uint8_t Code;
  CloseGroup Group;
};
// The CP437 code whose glyph draws a character CP437 lacks closely, or -1.
int CloseCp437(char32_t character);
// The table itself, in groups.
const CloseGlyph* CloseGlyphs(std::size_t& count);
