// The editor's text tool (Alt+T) on the headless console.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "formats/formats.h"
#include "support/headless_run.h"

namespace {

// A block font of our own in the user's font folder, found before the
// fonts the build made: "H" 2 x 2 and "I" 1 x 2, drawn in their own letters.
class FontFolder {
 public:
  FontFolder() {
    const char* saved = std::getenv("XDG_DATA_HOME");
    had_ = saved != nullptr;
    if (had_) saved_ = saved;
    setenv("XDG_DATA_HOME", dir_.Path().c_str(), 1);
    TheDrawFont font;
    font.Name = "PLAIN";
    font.Type = FontType::Block;
    font.Spacing = 1;
    Put(font, 'H', 2, {'H', 'H', 'H', 0});
    Put(font, 'I', 1, {'I', 'I'});
    const auto bytes = FontFileBytes({font});
    std::system(("mkdir -p '" + dir_.Path() + "/zentile/fonts'").c_str());
    dir_.Write("zentile/fonts/plain.tdf", std::string(bytes.begin(), bytes.end()));
  }
  ~FontFolder() {
    if (had_) {
      setenv("XDG_DATA_HOME", saved_.c_str(), 1);
    } else {
      unsetenv("XDG_DATA_HOME");
    }
  }

 private:
  static void Put(TheDrawFont& font, char letter, int width, const std::vector<std::uint8_t>& characters) {
    FontGlyph& glyph = font.Letters[static_cast<std::size_t>(letter - '!')];
    glyph.Present = true;
    glyph.Width = width;
    glyph.Height = 2;
    for (const std::uint8_t c : characters) glyph.Cells.push_back(c == 0 ? Cell{0} : MakeCell(c, 0));
  }
  ScratchDir dir_;
  bool had_ = false;
  std::string saved_;
};

std::string PageRow(const EditorState& s, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    const Cell cell = PageCell(s, row, column);
    text += cell == 0 ? '.' : static_cast<char>(CellCharacter(cell));
  }
  return text;
}

TEST(FontTool, PlacesTheTextAtTheCursorInTheCurrentColourOverThePicture) {
  FontFolder folder;
  TempDir dir;
  // The picture under the text shows through the letters' blanks.
  ScreenBlock block;
  SizeBlock(block, 6, 2);
  for (int i = 1; i <= 12; ++i) block.Words[static_cast<std::size_t>(i)] = MakeCell('x', 0x02);
  ASSERT_EQ(WriteBlockFile("UNDER.BIN", block, 6, 2), BlockWriteResult::Ok);
  auto s = RunEditorScript(
      [] {
        PushGoto(1, 2);
        PushKeys({kKeyAltT, kKeyEnter});
        PushText("HI H");
        PushKeys({kKeyEnter, kKeyF10, 'Y'});
      },
      "UNDER.BIN");
  // A blank is a letter of its own, with the spacing on both sides.
  EXPECT_EQ(PageRow(*s, 1, 1, 12), "xHHxIx..HH..");
  EXPECT_EQ(PageRow(*s, 2, 1, 12), "xHxxIx..H...");
  EXPECT_EQ(CellAttribute(PageCell(*s, 1, 2)), kAttrNormal);
  EXPECT_EQ(CellAttribute(PageCell(*s, 2, 3)), 0x02);
}

TEST(FontTool, EscGivesThePageBackAndUndoTakesAPlacedTextAway) {
  FontFolder folder;
  TempDir dir;
  std::vector<std::string> whileTyping;
  auto s = RunEditorScript(
      [&] {
        PushGoto(5, 79);
        PushKeys({kKeyAltT, kKeyEnter, 'H'});
        // The preview is on the screen, cut at the page's edge, not on the page.
        HeadlessPushProbe([&] { whileTyping.push_back(ScreenRowText(5, 79, 80)); });
        PushKeys({kKeyEsc});
        HeadlessPushProbe([&] { whileTyping.push_back(ScreenRowText(5, 79, 80)); });
        PushKeys({kKeyAltT, kKeyEnter, 'H', kKeyEnter, kKeyAltZ, kKeyF10, 'Y'});
      },
      "");
  ASSERT_EQ(whileTyping.size(), 2u);
  EXPECT_EQ(whileTyping[0], "HH");
  EXPECT_EQ(whileTyping[1], std::string("+\0", 2));
  EXPECT_EQ(PageRow(*s, 5, 79, 80), "..");
  EXPECT_EQ(s->History.Done, 0u);
}

TEST(FontTool, TheMouseChoosesTheFontAndMovesTheText) {
  FontFolder folder;
  TempDir dir;
  // A click on another font chooses it, one on the chosen font takes it. A
  // click on the page then moves the text.
  auto s = RunEditorScript(
      [] {
        PushKeys({kKeyAltT});
        PushClick(2, 5);
        PushClick(1, 5);
        PushClick(1, 5);
        PushKeys({'I'});
        PushClick(10, 20);
        PushKeys({kKeyEnter, kKeyF10, 'Y'});
      },
      "");
  EXPECT_EQ(PageRow(*s, 10, 20, 20), "I");
  EXPECT_EQ(PageRow(*s, 11, 20, 20), "I");
  EXPECT_EQ(PageRow(*s, 1, 1, 80), std::string(80, '.'));
}

TEST(FontTool, F9AddsTheFontsOfAFileTheUserNames) {
  TempDir dir;
  // The font lies outside every folder searched.
  {
    FontFolder elsewhere;
    std::system("mkdir -p other");
    const auto copied = std::system("cp \"$XDG_DATA_HOME/zentile/fonts/plain.tdf\" other/");
    ASSERT_EQ(copied, 0);
  }
  std::string message;
  auto s = RunEditorScript(
      [&] {
        PushKeys({kKeyAltT, kKeyF9});
        PushText("missing.tdf");
        PushKeys({kKeyEnter});
        HeadlessPushProbe([&] { message = ScreenRowText(25, 1, 40); });
        PushKeys({kKeyEnter, kKeyF9});
        PushText("other/plain.tdf");
        PushKeys({kKeyEnter, kKeyEnter, 'H', kKeyEnter, kKeyF10, 'Y'});
      },
      "");
  EXPECT_EQ(message, "missing.tdf: cannot be read  Any key... ");
  EXPECT_EQ(PageRow(*s, 1, 1, 3), "HH.");
  EXPECT_EQ(PageRow(*s, 2, 1, 3), "H..");
}

TEST(FontTool, TheListShowsEachFontWithItsTypeAndHeight) {
  FontFolder folder;
  TempDir dir;
  std::string first;
  RunEditorScript(
      [&] {
        PushKeys({kKeyAltT});
        HeadlessPushProbe([&] { first = ScreenRowText(1, 1, 48); });
        PushKeys({kKeyEsc, kKeyF10, 'Y'});
      },
      "");
  EXPECT_EQ(first, " PLAIN        block   2 rows                    ");
}

}  // namespace
