/*
 * Tests reading, writing, looking up and laying out TheDraw fonts, using files built in memory
 * from raw bytes. Glyph bytes pass through FontBytes and FileOf into ReadFontFile, and the parsed
 * fonts are then compared cell by cell, written out and read again, or searched for letters. Text
 * layout is checked on a small font assembled directly in code, with the picture turned into
 * strings. The folder tests write the same hand-made files into a scratch directory and load them
 * by folder or by name. One test changes an environment variable of the process and must put it
 * back before it can fail.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "support/scratch_dir.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Exactly 20 bytes; the truncation test below counts on that length.
const Bytes kHeader = {0x13, 'T', 'h', 'e', 'D', 'r', 'a', 'w', ' ', 'F', 'O', 'N', 'T', 'S', ' ',
                       'f', 'i', 'l', 'e', 0x1A};

// A font written out byte by byte, as a file in the wild holds it: `glyphs`
// maps letters to their raw bytes in the glyph data.
Bytes FontBytes(const std::string& name, std::uint8_t type, std::uint8_t spacing,
                const std::vector<std::pair<char, Bytes>>& glyphs, int sizeAdjust = 0) {
  // Builds a 213-byte font header and then the glyph data: 4 marker bytes, 1 length byte, 12 name
  // bytes, 4 zeros, type, spacing, a 2-byte size and 94 offsets of 2 bytes. Tests index into this
  // layout, so moving a field breaks them.
  Bytes data;
  // One slot per character from '!' to '~'; 0xFFFF marks a letter the font does not have. Letters
  // outside that range must not be passed in, as they would index beyond the vector.
  std::vector<int> offsets(94, 0xFFFF);
  for (const auto& [letter, bytes] : glyphs) {
    // Taken before the glyph is appended, so the offset counts from the start of the glyph data.
    // With two 10-byte glyphs the first gets 0 and the second 10, whatever their order in the
    // alphabet.
    offsets[static_cast<std::size_t>(letter - '!')] = static_cast<int>(data.size());
    data.insert(data.end(), bytes.begin(), bytes.end());
  }
  Bytes font = {0x55, 0xAA, 0x00, 0xFF, static_cast<std::uint8_t>(name.size())};
  // The name field is always 12 bytes, padded with zeros, so only names of up to 12 characters
  // agree with the length byte before it.
  for (int i = 0; i < 12; ++i) font.push_back(i < static_cast<int>(name.size()) ? name[i] : 0);
  font.insert(font.end(), {0, 0, 0, 0, type, spacing});
  const int size = static_cast<int>(data.size()) + sizeAdjust;
  // Size and offsets are stored low byte first.
  font.push_back(static_cast<std::uint8_t>(size & 0xFF));
  font.push_back(static_cast<std::uint8_t>(size >> 8));
  for (const int offset : offsets) {
    font.push_back(static_cast<std::uint8_t>(offset & 0xFF));
    font.push_back(static_cast<std::uint8_t>(offset >> 8));
  }
  font.insert(font.end(), data.begin(), data.end());
  return font;
}

// Fonts follow the header back to back with nothing between them, so a reader finds the next font
// only through the size of the one before.
Bytes FileOf(const std::vector<Bytes>& fonts) {
  Bytes file = kHeader;
  for (const Bytes& font : fonts) file.insert(file.end(), font.begin(), font.end());
  return file;
}

// "A" in colour: 2 x 2, the second row shorter than the glyph is wide.
const Bytes kColourA = {2, 2, 0xDB, 0x1E, 0xDC, 0x2F, 0x0D, 0xDF, 0x4C, 0x00};
// "b" in block letters, with a blank inside its first row.
const Bytes kBlockB = {3, 2, 0xDB, ' ', 0xDB, 0x0D, 0xDF, 0xDF, 0xDF, 0x00};

TEST(TheDrawFont, ReadsColourAndBlockLettersFromHandMadeBytes) {
  const Bytes bytes = FileOf({FontBytes("FIRE", 2, 1, {{'A', kColourA}}),
                              FontBytes("STONE", 1, 3, {{'b', kBlockB}})});
  FontFile file;
  Text error;
  // The file name given here is only a label for messages; the content comes from the byte vector.
  ASSERT_TRUE(ReadFontFile(bytes, "two.tdf", file, error)) << error;
  EXPECT_TRUE(file.Refused.empty());
  ASSERT_EQ(file.Fonts.size(), 2u);

  const TheDrawFont& fire = file.Fonts[0];
  EXPECT_EQ(fire.Name, "FIRE");
  EXPECT_EQ(fire.Type, FontType::Colour);
  EXPECT_EQ(fire.Spacing, 1);
  EXPECT_EQ(FontLettersPresent(fire), "A");
  const FontGlyph* a = FontLetter(fire, 'A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Width, 2);
  EXPECT_EQ(a->Height, 2);
  // After the two size bytes, the pairs DB 1E and DC 2F fill the first row, 0D ends it, DF 4C
  // opens the second and 00 ends the glyph. The cell never written stays 0, which is transparent.
  EXPECT_EQ(a->Cells, (std::vector<Cell>{MakeCell(0xDB, 0x1E), MakeCell(0xDC, 0x2F), MakeCell(0xDF, 0x4C), 0}));

  const TheDrawFont& stone = file.Fonts[1];
  EXPECT_EQ(stone.Type, FontType::Block);
  EXPECT_EQ(stone.Spacing, 3);
  const FontGlyph* b = FontLetter(stone, 'b');
  ASSERT_NE(b, nullptr);
  // Block letters spend one byte per cell and carry attribute 0. The space inside the first row
  // becomes an empty cell 0, not a drawn blank, so the background shows through.
  EXPECT_EQ(b->Cells, (std::vector<Cell>{MakeCell(0xDB, 0), 0, MakeCell(0xDB, 0), MakeCell(0xDF, 0),
                                         MakeCell(0xDF, 0), MakeCell(0xDF, 0)}));
  EXPECT_EQ(FontHeight(stone), 2);
}

TEST(TheDrawFont, AMissingLetterFallsBackToItsOtherCaseElseIsLeftOut) {
  const Bytes bytes = FileOf({FontBytes("CASES", 1, 0, {{'b', kBlockB}, {'A', kColourA}})});
  FontFile file;
  Text error;
  ASSERT_TRUE(ReadFontFile(bytes, "f.tdf", file, error));
  const TheDrawFont& font = file.Fonts.at(0);
  // Compares pointers: the fallback hands back the very glyph of the other case, not a copy.
  EXPECT_EQ(FontLetter(font, 'B'), FontLetter(font, 'b'));
  EXPECT_EQ(FontLetter(font, 'a'), FontLetter(font, 'A'));
  EXPECT_EQ(FontLetter(font, 'c'), nullptr);
  // A space and 0xC4 both lie outside '!' to '~', so the lookup has to answer null instead of
  // indexing the letter table.
  EXPECT_EQ(FontLetter(font, ' '), nullptr);
  EXPECT_EQ(FontLetter(font, 0xC4), nullptr);
}

// Each bad font is refused with a line naming the file and the font; the
// good fonts of the same file stay usable.
TEST(TheDrawFont, ABadFontIsRefusedAloneWithALineNamingIt) {
  struct Case {
    const char* what;
    Bytes bad;
    const char* says;
  };
  Bytes offsetOutside = FontBytes("BADOFS", 2, 0, {{'A', kColourA}});
  // Byte 25 is the low half of the first offset, right after the size field. The slot changes from
  // 0xFFFF to 0xFF40, which no longer means "absent" and lies far beyond the 10 bytes of data.
  offsetOutside[25] = 0x40;  // "!" now points past the glyph data
  // Each bad font still carries a correct size field, so the font behind it can be found. The last
  // column is a fragment expected in the refusal line.
  const Case cases[] = {
      {"offset outside the data", offsetOutside, "offset"},
      {"glyph without its end", FontBytes("NOEND", 2, 0, {{'A', {2, 1, 0xDB, 0x1E}}}), "runs past"},
      {"no letters", FontBytes("EMPTY", 2, 0, {}), "no letters"},
      {"outline", FontBytes("LINES", 0, 0, {{'A', {1, 1, 'A', 0}}}), "outline"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = FileOf({FontBytes("GOOD", 2, 0, {{'A', kColourA}}), c.bad,
                                FontBytes("AFTER", 1, 0, {{'b', kBlockB}})});
    FontFile file;
    Text error;
    // Reading succeeds as long as good fonts remain; the bad one shows up only in Refused.
    ASSERT_TRUE(ReadFontFile(bytes, "mix.tdf", file, error)) << error;
    ASSERT_EQ(file.Fonts.size(), 2u);
    EXPECT_EQ(file.Fonts[0].Name, "GOOD");
    EXPECT_EQ(file.Fonts[1].Name, "AFTER");
    ASSERT_EQ(file.Refused.size(), 1u);
    EXPECT_NE(file.Refused[0].find("mix.tdf"), std::string::npos) << file.Refused[0];
    EXPECT_NE(file.Refused[0].find(c.says), std::string::npos) << file.Refused[0];
  }
}

TEST(TheDrawFont, TruncatedFilesAndWrongHeadersNeverReadPastTheBytes) {
  const Bytes whole = FileOf({FontBytes("GOOD", 2, 0, {{'A', kColourA}}), FontBytes("LAST", 2, 0, {{'A', kColourA}})});
  // Every cut of the file reads without going past it; a cut inside the
  // second font keeps the first.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    // Copied into a vector of its own, so a read past the cut leaves the vector instead of landing
    // on the later bytes of the whole file.
    const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    FontFile file;
    Text error;
    const bool read = ReadFontFile(bytes, "cut.tdf", file, error);
    // The first font is complete from byte 20 + 213 + 10 = 243 on. Below that, either a failed
    // read or an empty font list is accepted; from there on the read must succeed and keep the
    // first font.
    if (cut < 20 + 213 + kColourA.size()) {
      EXPECT_TRUE(!read || file.Fonts.empty()) << cut;
    } else {
      ASSERT_TRUE(read) << cut;
      EXPECT_EQ(file.Fonts.size(), cut == whole.size() ? 2u : 1u) << cut;
    }
  }
  Bytes wrong = whole;
  wrong[1] = 't';
  FontFile file;
  Text error;
  EXPECT_FALSE(ReadFontFile(wrong, "wrong.tdf", file, error));
  EXPECT_EQ(error, "wrong.tdf: not a TheDraw font file");
  // A valid header with no font behind it is an error too, with its own message.
  EXPECT_FALSE(ReadFontFile(kHeader, "bare.tdf", file, error));
  EXPECT_EQ(error, "bare.tdf: holds no font");
}

TEST(TheDrawFont, WrittenFontsReadBackLetterForLetter) {
  FontFile file;
  Text error;
  // '!' and '~' are the first and last slots of the offset table, so both of its ends go through
  // the round trip.
  ASSERT_TRUE(ReadFontFile(FileOf({FontBytes("FIRE", 2, 1, {{'A', kColourA}, {'~', kColourA}}),
                                   FontBytes("STONE", 1, 3, {{'b', kBlockB}, {'!', kBlockB}})}),
                           "in.tdf", file, error));
  FontFile again;
  ASSERT_TRUE(ReadFontFile(FontFileBytes(file.Fonts), "out.tdf", again, error)) << error;
  ASSERT_EQ(again.Fonts.size(), 2u);
  for (std::size_t f = 0; f < 2; ++f) {
    EXPECT_EQ(again.Fonts[f].Name, file.Fonts[f].Name);
    EXPECT_EQ(again.Fonts[f].Type, file.Fonts[f].Type);
    EXPECT_EQ(again.Fonts[f].Spacing, file.Fonts[f].Spacing);
    // Walks absent letters as well, so a writer that invents or drops a letter is caught by
    // Present.
    for (int i = 0; i < kFontLetters; ++i) {
      const FontGlyph& before = file.Fonts[f].Letters[static_cast<std::size_t>(i)];
      const FontGlyph& after = again.Fonts[f].Letters[static_cast<std::size_t>(i)];
      EXPECT_EQ(after.Present, before.Present) << i;
      EXPECT_EQ(after.Width, before.Width) << i;
      EXPECT_EQ(after.Height, before.Height) << i;
      EXPECT_EQ(after.Cells, before.Cells) << i;
    }
  }
}

// Rows of a laid-out picture as characters, '.' where a cell is transparent.
std::vector<std::string> Characters(const Picture& picture) {
  std::vector<std::string> rows;
  for (int r = 0; r < picture.Height; ++r) {
    std::string row;
    for (int c = 0; c < picture.Width; ++c) {
      const Cell cell = PictureCell(picture, r, c);
      // Only the character is kept, so the layout cases say nothing about colour; that is checked
      // separately at the end of the layout test.
      row += cell == 0 ? '.' : static_cast<char>(CellCharacter(cell));
    }
    rows.push_back(row);
  }
  return rows;
}

TheDrawFont LetterFont(int spacing) {
  // Letters drawn in their own character: "H" 2 wide, "I" 1 wide, both 2 tall.
  TheDrawFont font;
  font.Name = "PLAIN";
  font.Type = FontType::Block;
  font.Spacing = spacing;
  // Takes the cells row by row as one string of 2 * width characters, '.' meaning transparent:
  // "HHH." at width 2 gives the rows "HH" and "H.".
  const auto put = [&](char letter, int width, const char* rows) {
    FontGlyph& glyph = font.Letters[static_cast<std::size_t>(letter - '!')];
    glyph.Present = true;
    glyph.Width = width;
    glyph.Height = 2;
    for (int i = 0; i < 2 * width; ++i)
      glyph.Cells.push_back(rows[i] == '.' ? Cell{0} : MakeCell(static_cast<std::uint8_t>(rows[i]), 0));
  };
  put('H', 2, "HHH.");
  put('I', 1, "II");
  return font;
}

TEST(TheDrawFont, TextIsLaidOutWithTheFontsSpacingWrappedAndAligned) {
  struct Case {
    const char* what;
    const char* text;
    int spacing, width;
    TextAlign align;
    std::vector<std::string> rows;
  };
  // A blank is half the average letter width (1.5 / 2, at least 1).
  const Case cases[] = {
      {"spacing between letters only", "HIH", 1, 8, TextAlign::Left, {"HH.I.HH.", "H..I.H.."}},
      {"lower case takes the capital", "hi", 0, 4, TextAlign::Left, {"HHI.", "H.I."}},
      {"a letter the font lacks is left out", "HxI", 0, 3, TextAlign::Left, {"HHI", "H.I"}},
      {"right", "I", 0, 4, TextAlign::Right, {"...I", "...I"}},
      {"centre", "I", 0, 5, TextAlign::Centre, {"..I..", "..I.."}},
      {"wraps at a blank", "HI IH", 0, 4, TextAlign::Left, {"HHI.", "H.I.", "IHH.", "IH.."}},
      {"a word wider than a line breaks inside", "HHH", 0, 4, TextAlign::Left, {"HHHH", "H.H.", "HH..", "H..."}},
      {"a blank keeps its width inside a line", "I I", 0, 4, TextAlign::Left, {"I.I.", "I.I."}},
  };
  // The expected rows span the full width given. "HIH" with spacing 1 takes 2+1+1+1+2 = 7 columns,
  // leaving one empty at the right of 8. "HI IH" would need 3+1+3 = 7 of 4 columns, so it breaks
  // at the blank, which is then dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Picture picture;
    LayOutFontText(LetterFont(c.spacing), c.text, 0x1F, c.width, c.align, picture);
    EXPECT_EQ(Characters(picture), c.rows);
  }
  Picture picture;
  LayOutFontText(LetterFont(0), "I", 0x1F, 1, TextAlign::Left, picture);
  EXPECT_EQ(PictureCell(picture, 0, 0), MakeCell('I', 0x1F)) << "block letters take the colour given";
}

}  // namespace

namespace {

std::string WriteBytes(const ScratchDir& dir, const std::string& name, const Bytes& bytes) {
  // Building the string from iterators keeps the zero bytes, where a C string would stop at the
  // first one.
  return dir.Write(name, std::string(bytes.begin(), bytes.end()));
}

TEST(FontLibrary, FindsTheFontsOfAFolderInNameOrderAndNamesWhatItRefuses) {
  ScratchDir dir;
  // Written before a.tdf, so creation order differs from the name order expected below; the
  // capital extension must be accepted as well.
  WriteBytes(dir, "b.TDF", FileOf({FontBytes("SECOND", 2, 0, {{'A', kColourA}})}));
  WriteBytes(dir, "a.tdf", FileOf({FontBytes("FIRST", 1, 0, {{'b', kBlockB}}),
                                        FontBytes("FIRSTTOO", 1, 0, {{'b', kBlockB}})}));
  WriteBytes(dir, "c.tdf", {'n', 'o', 'p', 'e'});
  WriteBytes(dir, "notes.txt", {'x'});
  // A hidden file named so has no extension; a folder is no font file.
  WriteBytes(dir, ".tdf", FileOf({FontBytes("HIDDEN", 1, 0, {{'b', kBlockB}})}));
  std::filesystem::create_directory(dir.Path() + "/folder.tdf");
  FontLibrary library;
  AddFonts(dir.Path(), library);
  // Two fonts from a.tdf and one from b.TDF. The text file, the hidden file and the folder are
  // passed over silently, while c.tdf is reported because its extension promises a font.
  ASSERT_EQ(library.Fonts.size(), 3u);
  EXPECT_EQ(library.Fonts[0].Font.Name, "FIRST");
  EXPECT_EQ(library.Fonts[1].Font.Name, "FIRSTTOO");
  EXPECT_EQ(library.Fonts[2].Font.Name, "SECOND");
  EXPECT_EQ(library.Fonts[2].File, (dir.Path() + "/b.TDF"));
  ASSERT_EQ(library.Refused.size(), 1u);
  EXPECT_EQ(library.Refused[0], (dir.Path() + "/c.tdf") + ": not a TheDraw font file");

  FoundFont found;
  Text error;
  // The part after the colon picks a font by name regardless of case; without it the first font of
  // the file is taken.
  ASSERT_TRUE(LoadNamedFont((dir.Path() + "/a.tdf") + ":firsttoo", found, error)) << error;
  EXPECT_EQ(found.Font.Name, "FIRSTTOO");
  ASSERT_TRUE(LoadNamedFont((dir.Path() + "/a.tdf"), found, error));
  EXPECT_EQ(found.Font.Name, "FIRST");
  EXPECT_FALSE(LoadNamedFont((dir.Path() + "/a.tdf") + ":OTHER", found, error));
  EXPECT_EQ(error, (dir.Path() + "/a.tdf") + ": holds no font named \"OTHER\"");
  EXPECT_FALSE(LoadNamedFont((dir.Path() + "/missing.tdf"), found, error));
  EXPECT_EQ(error, (dir.Path() + "/missing.tdf") + ": cannot be read");
}

TEST(FontLibrary, LooksInTheUsersDataFolderFirst) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the memory that getenv returned.
  const std::string before = saved ? saved : "";
  setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  const auto withData = FontFolders();
  unsetenv("XDG_DATA_HOME");
  const auto withHome = FontFolders();
  // Restored before the first ASSERT, which would leave the test early with the environment still
  // changed. If the variable was not set to begin with, the unsetenv above has already brought
  // that state back.
  if (saved) setenv("XDG_DATA_HOME", before.c_str(), 1);
  ASSERT_FALSE(withData.empty());
  EXPECT_EQ(withData[0], "/somewhere/data/zentile/fonts");
  if (const char* home = std::getenv("HOME")) {
    ASSERT_FALSE(withHome.empty());
    EXPECT_EQ(withHome[0], std::string(home) + "/.local/share/zentile/fonts");
  }
}

// The fonts we ship read back whole: every capital and digit in each.
TEST(FontLibrary, OurOwnFontsHoldEveryCapitalAndDigit) {
  FontLibrary library;
  AddFonts(ZEN_BUILT_FONTS, library);
  EXPECT_TRUE(library.Refused.empty());
  // The count and the indices below depend on exactly two fonts, with the block font sorting
  // first; adding or renaming a shipped font means updating them.
  ASSERT_EQ(library.Fonts.size(), 2u);
  EXPECT_EQ(library.Fonts[0].Font.Type, FontType::Block);
  EXPECT_EQ(library.Fonts[1].Font.Type, FontType::Colour);
  for (const FoundFont& found : library.Fonts) {
    const Text present = FontLettersPresent(found.Font);
    for (char c : Text("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?.,-:'"))
      EXPECT_NE(present.find(c), Text::npos) << found.Font.Name << " lacks " << c;
    EXPECT_EQ(FontHeight(found.Font), 3);
  }
}

}  // namespace
