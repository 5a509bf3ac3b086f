// The fixture cases under tests/cases: each folder is one end-to-end case of
// the editor on the headless console. A folder holds
//   keys    the key script (support/key_script.h), run from the first frame
//   args    the command line, if any
//   expect  what must hold once the keys are done, in sections:
//             page             the whole page: the cells listed, all others empty
//             screen           the cells listed, as the screen shows them
//             file NAME WxH    a block file the keys wrote
//           each followed by lines in the text form of support/cell_text.h
// and any start files: NAME.cells (a "WxH" line, then cell lines) becomes the
// block file NAME; any other file is copied as it is. After the keys the
// runner quits the editor itself. A failing case prints the lines that
// differ: "-" as expected, "+" as found.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/cell_text.h"
#include "support/headless_run.h"
#include "support/key_script.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    lines.push_back(line.substr(start));
  }
  return lines;
}

std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(ZEN_CASES))
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A block file's bytes from a .cells start file.
bool BlockFromCells(const std::string& text, std::string& bytes, std::string& error) {
  const std::vector<std::string> lines = Lines(text);
  int width = 0, height = 0;
  if (lines.empty() || std::sscanf(lines[0].c_str(), "%dx%d", &width, &height) != 2 || width < 1 ||
      width > 127 || height < 1 || height > 255) {
    error = "a .cells file starts with its size, WxH";
    return false;
  }
  CellGrid grid = MakeGrid(width, height);
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (!ParseCellLine(lines[i], grid, error)) return false;
  bytes = {static_cast<char>(height), static_cast<char>(width)};
  for (Cell cell : grid.Cells) {
    bytes += static_cast<char>(CellCharacter(cell));
    bytes += static_cast<char>(CellAttribute(cell));
  }
  return true;
}

CellGrid GridFromBlock(const std::string& bytes) {
  if (bytes.size() < 2) return {};
  const int height = static_cast<unsigned char>(bytes[0]);
  const int width = static_cast<unsigned char>(bytes[1]);
  CellGrid grid = MakeGrid(width, height);
  for (std::size_t i = 0; i < grid.Cells.size() && 2 + 2 * i + 1 < bytes.size(); ++i)
    grid.Cells[i] = MakeCell(static_cast<std::uint8_t>(bytes[2 + 2 * i]),
                             static_cast<Attribute>(bytes[2 + 2 * i + 1]));
  return grid;
}

// The lines only one side holds, marked.
std::string Difference(const std::vector<std::string>& expected, const std::vector<std::string>& found) {
  std::string out;
  for (const std::string& line : expected)
    if (std::find(found.begin(), found.end(), line) == found.end()) out += "- " + line + "\n";
  for (const std::string& line : found)
    if (std::find(expected.begin(), expected.end(), line) == expected.end()) out += "+ " + line + "\n";
  return out;
}

// The screen's cells, with the attribute its colours make.
CellGrid ShownGrid() {
  CellGrid grid = MakeGrid(kColumns, ScreenRows());
  for (int row = 1; row <= grid.Height; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const ShownCell shown = ShownCellAt(row, column);
      const int attribute = (shown.Foreground & 15) | (shown.Background & 15) << 4 | (shown.Blink ? 0x80 : 0);
      grid.Cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)] =
          MakeCell(shown.Character, static_cast<Attribute>(attribute));
    }
  }
  return grid;
}

// The runs of one attribute over `length` cells from (row, column), empty
// cells and all.
std::vector<std::string> SpanRuns(const CellGrid& grid, int row, int column, int length) {
  std::vector<std::string> runs;
  const auto at = [&](int c) { return grid.Cells[static_cast<std::size_t>((row - 1) * grid.Width + c - 1)]; };
  for (int c = column; c < column + length;) {
    const int start = c;
    std::string characters;
    for (; c < column + length && CellAttribute(at(c)) == CellAttribute(at(start)); ++c)
      characters += static_cast<char>(CellCharacter(at(c)));
    runs.push_back(CellLine(row, start, characters, CellAttribute(at(start))));
  }
  return runs;
}

// The screen cells each expected line names, compared line by line.
std::string ScreenDifference(const std::vector<std::string>& expected, const CellGrid& shown) {
  std::string out;
  for (const std::string& line : expected) {
    CellGrid want = MakeGrid(shown.Width, shown.Height);
    std::string error;
    CellRun run;
    if (!ParseCellLine(line, want, error, &run)) return error + "\n";
    const std::vector<std::string> found = SpanRuns(shown, run.Row, run.Column, run.Length);
    if (found == SpanRuns(want, run.Row, run.Column, run.Length)) continue;
    out += "- " + line + "\n";
    for (const std::string& run : found) out += "+ " + run + "\n";
  }
  return out;
}

class Case : public ::testing::TestWithParam<std::string> {};

TEST_P(Case, Runs) {
  const fs::path folder = fs::path(ZEN_CASES) / GetParam();
  ASSERT_TRUE(fs::exists(folder / "keys")) << "no keys in " << folder;
  ASSERT_TRUE(fs::exists(folder / "expect")) << "no expect in " << folder;
  std::vector<KeyCode> keys;
  std::string error;
  ASSERT_TRUE(ParseKeyScript(ReadWhole(folder / "keys"), keys, error)) << "keys: " << error;
  std::string args;
  if (fs::exists(folder / "args")) {
    const std::vector<std::string> lines = Lines(ReadWhole(folder / "args"));
    if (!lines.empty()) args = lines[0];
  }

  TempDir dir;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "keys" || name == "args" || name == "expect") continue;
    std::string bytes = ReadWhole(entry.path());
    if (entry.path().extension() == ".cells") {
      std::string block;
      ASSERT_TRUE(BlockFromCells(bytes, block, error)) << name << ": " << error;
      dir.Write(entry.path().stem().string(), block);
    } else {
      dir.Write(name, bytes);
    }
  }

  InstallHeadless();
  for (KeyCode key : keys) HeadlessPushKey(key);
  auto state = std::make_unique<EditorState>();
  bool checked = false;
  CellGrid page, shown;
  HeadlessPushProbe([&] {
    checked = true;
    page = MakeGrid(kColumns, state->Geometry.LineCount);
    std::copy(state->Page.begin(), state->Page.begin() + kColumns * state->Geometry.LineCount, page.Cells.begin());
    shown = ShownGrid();
  });
  PushKeys({kKeyEsc, kKeyF10, 'y'});
  SetCommandTail(args);
  EndProgram(RunZentile(*state));
  ASSERT_TRUE(checked) << "the keys ended the editor before they were all read";

  // The expectations, section by section.
  std::string section;
  std::string fileName;
  CellGrid want;
  std::vector<std::string> screenLines;
  std::string differences;
  const auto closeSection = [&] {
    if (section == "page") {
      const std::string diff = Difference(CellLines(want), CellLines(page));
      if (!diff.empty()) differences += "page:\n" + diff;
    } else if (section == "file") {
      const CellGrid saved = GridFromBlock(dir.Read(fileName));
      if (saved.Width != want.Width || saved.Height != want.Height) {
        differences += "file " + fileName + ": " + std::to_string(saved.Width) + "x" +
                       std::to_string(saved.Height) + " instead of " + std::to_string(want.Width) + "x" +
                       std::to_string(want.Height) + "\n";
      } else if (const std::string diff = Difference(CellLines(want), CellLines(saved)); !diff.empty()) {
        differences += "file " + fileName + ":\n" + diff;
      }
    } else if (section == "screen") {
      const std::string diff = ScreenDifference(screenLines, shown);
      if (!diff.empty()) differences += "screen:\n" + diff;
    }
    section.clear();
  };
  for (const std::string& line : Lines(ReadWhole(folder / "expect"))) {
    if (line == "page") {
      closeSection();
      section = "page";
      want = MakeGrid(kColumns, page.Height);
    } else if (line == "screen") {
      closeSection();
      section = "screen";
      screenLines.clear();
    } else if (line.compare(0, 5, "file ") == 0) {
      closeSection();
      char name[256] = {};
      int width = 0, height = 0;
      ASSERT_EQ(std::sscanf(line.c_str(), "file %255s %dx%d", name, &width, &height), 3) << line;
      section = "file";
      fileName = name;
      want = MakeGrid(width, height);
    } else if (section == "screen") {
      screenLines.push_back(line);
    } else {
      ASSERT_FALSE(section.empty()) << "a line before any section: " << line;
      ASSERT_TRUE(ParseCellLine(line, want, error)) << error;
    }
  }
  closeSection();
  EXPECT_TRUE(differences.empty()) << GetParam() << "\n" << differences;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Case, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
