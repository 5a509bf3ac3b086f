// Draws the sample block that the run command opens in the editor: a framed
// title box in CP437 box characters, written with the programs' own writer.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "model/model.h"

namespace {

constexpr int kWidth = 60;
constexpr int kHeight = 15;

constexpr Attribute kFrame = 0x1E;    // yellow on blue
constexpr Attribute kInside = 0x17;   // light grey on blue
constexpr Attribute kTitle = 0x4F;    // white on red
constexpr Attribute kShade = 0x1C;    // light red on blue
constexpr Attribute kTagline = 0x1B;  // light cyan on blue
constexpr Attribute kKey = 0x1E;      // yellow on blue
constexpr Attribute kWord = 0x1F;     // white on blue

void Put(ScreenBlock& block, int row, int column, std::uint8_t character, Attribute attribute) {
  if (row < 1 || row > kHeight || column < 1 || column > kWidth) return;
  block.Words[static_cast<std::size_t>((row - 1) * kWidth + column)] = MakeCell(character, attribute);
}

void PutText(ScreenBlock& block, int row, int column, const std::string& text, Attribute attribute) {
  for (std::size_t i = 0; i < text.size(); ++i)
    Put(block, row, column + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
}

int Centred(const std::string& text) { return 1 + (kWidth - static_cast<int>(text.size())) / 2; }

// One box in the given corner, edge and side characters.
struct BoxShape {
  std::uint8_t TopLeft, TopRight, BottomLeft, BottomRight, Horizontal, Vertical;
};
constexpr BoxShape kDouble = {0xC9, 0xBB, 0xC8, 0xBC, 0xCD, 0xBA};  // ╔ ╗ ╚ ╝ ═ ║
constexpr BoxShape kSingle = {0xDA, 0xBF, 0xC0, 0xD9, 0xC4, 0xB3};  // ┌ ┐ └ ┘ ─ │

void DrawBox(ScreenBlock& block, int top, int left, int bottom, int right, const BoxShape& shape,
             Attribute attribute) {
  for (int column = left + 1; column < right; ++column) {
    Put(block, top, column, shape.Horizontal, attribute);
    Put(block, bottom, column, shape.Horizontal, attribute);
  }
  for (int row = top + 1; row < bottom; ++row) {
    Put(block, row, left, shape.Vertical, attribute);
    Put(block, row, right, shape.Vertical, attribute);
  }
  Put(block, top, left, shape.TopLeft, attribute);
  Put(block, top, right, shape.TopRight, attribute);
  Put(block, bottom, left, shape.BottomLeft, attribute);
  Put(block, bottom, right, shape.BottomRight, attribute);
}

void DrawSample(ScreenBlock& block) {
  SizeBlock(block, kWidth, kHeight);
  for (int row = 1; row <= kHeight; ++row)
    for (int column = 1; column <= kWidth; ++column) Put(block, row, column, ' ', kInside);
  DrawBox(block, 1, 1, kHeight, kWidth, kDouble, kFrame);

  // The name between two shaded ramps.
  const std::string title = " ZENTILE ";
  const int titleAt = Centred(title);
  PutText(block, 3, titleAt - 4, "\xB0\xB1\xB2\xDB", kShade);  // ░▒▓█
  PutText(block, 3, titleAt, title, kTitle);
  PutText(block, 3, titleAt + static_cast<int>(title.size()), "\xDB\xB2\xB1\xB0", kShade);  // █▓▒░
  const std::string tagline = "screen blocks in CP437, 80 columns, 16 colours";
  PutText(block, 5, Centred(tagline), tagline, kTagline);

  // The sixteen colours, then a few of the characters beyond ASCII.
  DrawBox(block, 7, 6, 10, 55, kSingle, kInside);
  for (int colour = 0; colour < 16; ++colour)
    for (int i = 0; i < 3; ++i) Put(block, 8, 7 + colour * 3 + i, 0xDB, MakeAttribute(colour, 0));  // █
  const std::string symbols = "\x01 \x02 \x03 \x04 \x05 \x06 \x0E \x0F \x10 \x11 \x1E \x1F \xDF \xDC \xFE \xF4\xF5 \xE4 \xEA";
  const int symbolsAt = Centred(symbols);
  for (std::size_t i = 0; i < symbols.size(); ++i)
    if (symbols[i] != ' ')
      Put(block, 9, symbolsAt + static_cast<int>(i), static_cast<std::uint8_t>(symbols[i]),
          MakeAttribute(9 + static_cast<int>(i / 2) % 7, 1));

  // A rule joined to the double sides, and the keys below it.
  for (int column = 2; column < kWidth; ++column) Put(block, 12, column, 0xC4, kFrame);  // ─
  Put(block, 12, 1, 0xC7, kFrame);       // ╟
  Put(block, 12, kWidth, 0xB6, kFrame);  // ╢
  struct Help {
    const char* Key;
    const char* Word;
  };
  constexpr Help kHelp[] = {{"F1", "chart"}, {"F2", "colour"}, {"F4", "draw"}, {"F9", "file"}, {"F10", "quit"}};
  std::string line;
  for (const Help& help : kHelp) line += std::string(line.empty() ? "" : "  ") + help.Key + " " + help.Word;
  int column = Centred(line);
  for (const Help& help : kHelp) {
    PutText(block, 13, column, help.Key, kKey);
    column += static_cast<int>(std::string(help.Key).size()) + 1;
    PutText(block, 13, column, help.Word, kWord);
    column += static_cast<int>(std::string(help.Word).size()) + 2;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '\0') {
    std::fprintf(stderr, "usage: make_sample FILE\n");
    return 2;
  }
  // Block file names are held to 78 bytes; a deep build directory must not
  // stop the build, so write from inside it.
  std::string name = argv[1];
  const std::size_t slash = name.rfind('/');
  if (slash != std::string::npos) {
    const std::string directory = slash == 0 ? "/" : name.substr(0, slash);
    if (chdir(directory.c_str()) != 0) {
      std::perror(directory.c_str());
      return 1;
    }
    name = name.substr(slash + 1);
  }
  ScreenBlock block;
  DrawSample(block);
  if (WriteBlockFile(name, block, kWidth, kHeight) != BlockWriteResult::Ok) {
    std::fprintf(stderr, "make_sample: could not write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
