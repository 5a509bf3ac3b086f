// TheDraw fonts: reading a file of 50 fonts from the disk, and laying out a
// line of 20 letters.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/formats.h"
#include "support/scratch_dir.h"

namespace {

// Goes through a temporary library and returns a copy of its first font, or a default-constructed
// one when nothing was loaded.
TheDrawFont OurColourFont() {
  FontLibrary library;
  AddFonts(std::string(ZEN_BUILT_FONTS) + "/zencolour.tdf", library);
  return library.Fonts.empty() ? TheDrawFont{} : library.Fonts.front().Font;
}

// The file holds fifty copies of one font and is written before timing starts, so the loop
// measures loading alone.
void BM_ReadFileOfFiftyFonts(benchmark::State& state) {
  const std::vector<TheDrawFont> fonts(50, OurColourFont());
  const auto bytes = FontFileBytes(fonts);
  ScratchDir dir;
  const std::string path = dir.Write("fifty.tdf", std::string(bytes.begin(), bytes.end()));
  std::size_t read = 0;
  for (auto _ : state) {
    // A new library each pass, so none starts with the fonts of the one before and the count is
    // that of a single load.
    FontLibrary library;
    AddFonts(path, library);
    read = library.Fonts.size();
    benchmark::DoNotOptimize(library.Fonts.data());
  }
  state.counters["fonts"] = static_cast<double>(read);
  state.counters["file_bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_ReadFileOfFiftyFonts)->Unit(benchmark::kMillisecond);

// The font is loaded once, outside the loop; each pass lays the text out into a new picture.
void BM_LayOutTwentyLetters(benchmark::State& state) {
  const TheDrawFont font = OurColourFont();
  for (auto _ : state) {
    Picture picture;
    LayOutFontText(font, "ZENTILE FONTS 123456", 0x1F, 200, TextAlign::Centre, picture);
    benchmark::DoNotOptimize(picture.Cells.data());
  }
}
BENCHMARK(BM_LayOutTwentyLetters)->Unit(benchmark::kMicrosecond);

}  // namespace
