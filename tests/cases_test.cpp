// The fixture cases under tests/cases/<topic>/<case>: each folder is one
// end-to-end run of a program on the headless console. A folder holds
//   args    the command line: the program (zentile or zenview) and its
//           words; "zentile" alone when there is none
//   keys    what the user does (support/key_script.h), from the first frame;
//           none for a program that reads no keys
//   expect  what must hold once the script is done, in sections (below)
// and any start files: NAME.cells (a "WxH" line, then cell lines) becomes the
// block file NAME; any other file is copied as it is. HOME and TMPDIR are the
// case's own folders home/ and tmp/ (a start file named home or tmp stands
// in the folder's place). After the keys the runner quits the editor itself.
//
// Sections of expect; cells are lines in the text form of support/cell_text.h,
// bytes are lines each holding one quoted text (\r \n \t \e \xNN \" \\, and
// \D for the day of the run as CCYYMMDD, which a SAUCE record holds), joined
// as they stand:
//   page              the editor's whole page: the cells listed, all others empty
//   screen            the cells listed, as the screen shows them
//   drawn             the cells printed since the screen was last cleared:
//                     those listed and no others
//   file NAME WxH     a block file the run wrote, as cells
//   file NAME bytes   any file the run wrote, as bytes
//   file NAME png WxH a PNG image of W x H pixels the run wrote, with lines
//                     "X,Y RRGGBB": the pixel at X,Y (from 0) in that colour
//   clipboard WxH [words N]
//                     the editor's block in memory: its size (0 wide for
//                     none), its cells, and room for them all; with words,
//                     exactly N words of room, the header's among them
//   cursor R,C        where the editor's cursor is
//   name NAME         the editor's file name, which the next save offers
//   form N text|graphics
//                     the screen form: N lines, text or graphics
//   recovery NAME WxH the page the hangup saved: the line the editor gives
//                     names NAME, which holds the cells
//   recovery none     the hangup saved nothing and says nothing
//   stdout / stderr   what the program wrote there, as bytes
//   exit N / beeps N  the exit code and the number of beeps
// Every file the run wrote or changed must be named by a file or recovery
// section. Without a stdout or stderr section the stream must stay empty;
// without exit the code is 0; without beeps there is none. A failing case
// prints what differs: "-" as expected, "+" as found. The cases under
// tests/fixtures/failing-cases must fail, each as its file `differs` says.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <png.h>

#include "display/display.h"
#include "support/cell_text.h"
#include "support/headless_run.h"
#include "support/key_script.h"
#include "support/script_feed.h"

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

// The case folders, as topic/case, in order.
std::vector<std::string> CaseNames() {
  std::vector<std::string> names;
  for (const auto& topic : fs::directory_iterator(ZEN_CASES)) {
    if (!topic.is_directory()) continue;
    for (const auto& entry : fs::directory_iterator(topic.path()))
      if (entry.is_directory())
        names.push_back(topic.path().filename().string() + "/" + entry.path().filename().string());
  }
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

// The local date as a SAUCE record writes it.
std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  char date[16] = {};
  if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

// One quoted text filling the line.
bool ParseQuotedLine(const std::string& line, std::string& text, std::string& error) {
  if (line.size() < 2 || line.front() != '"' || line.back() != '"') {
    error = "expected one quoted text: " + line;
    return false;
  }
  for (std::size_t at = 1; at + 1 < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      error = "a bare quote inside: " + line;
      return false;
    }
    if (c != '\\') {
      text += c;
      continue;
    }
    if (++at + 1 >= line.size()) {
      error = "a backslash at the end: " + line;
      return false;
    }
    switch (line[at]) {
      case 'r': text += '\r'; break;
      case 'n': text += '\n'; break;
      case 't': text += '\t'; break;
      case 'e': text += '\x1B'; break;
      case 'D': text += Today(); break;
      case 'x':
        if (at + 3 >= line.size()) {
          error = "\\x wants two hex digits: " + line;
          return false;
        }
        text += static_cast<char>(std::strtol(line.substr(at + 1, 2).c_str(), nullptr, 16));
        at += 2;
        break;
      default: text += line[at]; break;
    }
  }
  return true;
}

// Bytes as quoted lines, one line per line of text, for a difference.
std::string QuotedLines(const std::string& bytes, const std::string& mark) {
  std::string out;
  std::string line;
  const auto flush = [&] {
    out += mark + " \"" + line + "\"\n";
    line.clear();
  };
  for (unsigned char c : bytes) {
    if (c == '\r') line += "\\r";
    else if (c == '\n') line += "\\n";
    else if (c == '\t') line += "\\t";
    else if (c == 0x1B) line += "\\e";
    else if (c == '"' || c == '\\') line += std::string("\\") + static_cast<char>(c);
    else if (c >= 32 && c <= 126) line += static_cast<char>(c);
    else {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      line += hex;
    }
    if (c == '\n') flush();
  }
  if (!line.empty()) flush();
  return out;
}

std::string BytesDifference(const std::string& expected, const std::string& found) {
  if (expected == found) return "";
  return QuotedLines(expected, "-") + QuotedLines(found, "+");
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

std::string GridDifference(const std::string& what, const CellGrid& want, const CellGrid& found) {
  if (found.Width != want.Width || found.Height != want.Height)
    return what + ": " + std::to_string(found.Width) + "x" + std::to_string(found.Height) + " instead of " +
           std::to_string(want.Width) + "x" + std::to_string(want.Height) + "\n";
  const std::string diff = Difference(CellLines(want), CellLines(found));
  return diff.empty() ? "" : what + ":\n" + diff;
}

// The screen's cells, with the attribute its colours make; with `drawnOnly`
// the cells not printed since the last clear are left empty.
CellGrid ShownGrid(bool drawnOnly) {
  CellGrid grid = MakeGrid(kColumns, ScreenRows());
  for (int row = 1; row <= grid.Height; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const std::size_t index = static_cast<std::size_t>((row - 1) * kColumns + column - 1);
      if (drawnOnly && !Screen().Written.test(index)) continue;
      const ShownCell shown = ShownCellAt(row, column);
      const int attribute = (shown.Foreground & 15) | (shown.Background & 15) << 4 | (shown.Blink ? 0x80 : 0);
      // Only a drawn character 0 in black on black reads as a cell nobody drew.
      grid.Cells[index] = MakeCell(shown.Character, static_cast<Attribute>(attribute));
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

// Every file under the folder by its path there, with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.is_regular_file()) files[fs::relative(entry.path(), folder).string()] = ReadWhole(entry.path());
  return files;
}

// Sets an environment variable for the life of the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedVariable() {
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// What the run left, for the sections to read.
struct Outcome {
  bool Editor = true;
  CellGrid Page;
  CellGrid Clipboard;
  std::size_t ClipboardWords = 0;  // the block's words, its header included
  int CursorRow = 0, CursorColumn = 0;
  std::string FileName;
  std::string Form;  // "N text" or "N graphics"
  CellGrid Shown;
  CellGrid Drawn;
  std::string Stdout;
  std::string Stderr;
  int ExitCode = -1;
  int Beeps = 0;
  Text HangupLine;
  std::map<std::string, std::string> Before;  // the files as the case started
  std::map<std::string, std::string> After;
  std::string Folder;                         // where the run ran
};

// One section of expect as it was read.
struct Section {
  std::string Kind;  // page, screen, drawn, file, recovery, stdout, stderr, exit, beeps
  std::string Name;  // file and recovery
  bool Bytes = false;
  bool Png = false;
  bool None = false;  // recovery none
  int Width = 0, Height = 0;
  int Number = 0;  // exit, beeps; clipboard words, -1 when not given
  std::vector<std::string> Lines;
};

bool ReadSections(const std::string& text, std::vector<Section>& sections, std::string& error) {
  for (const std::string& line : Lines(text)) {
    std::istringstream words(line);
    std::string head;
    words >> head;
    Section section;
    section.Kind = head;
    if (head == "page" || head == "screen" || head == "drawn" || head == "stdout" || head == "stderr") {
      if (line != head) {
        error = "nothing follows " + head + " on its line: " + line;
        return false;
      }
    } else if (head == "name" || head == "form") {
      section.Name = line.substr(head.size() + 1 < line.size() ? head.size() + 1 : line.size());
      if (section.Name.empty()) {
        error = head + " wants a value: " + line;
        return false;
      }
    } else if (head == "clipboard" || head == "cursor") {
      std::string shape, more;
      words >> shape;
      section.Number = -1;
      if (head == "clipboard" && words >> more && (more != "words" || !(words >> section.Number))) {
        error = "clipboard WxH wants nothing more than words N: " + line;
        return false;
      }
      char rest = 0;
      const char* form = head == "cursor" ? "%d,%d%c" : "%dx%d%c";
      if (std::sscanf(shape.c_str(), form, &section.Width, &section.Height, &rest) != 2 || section.Width < 0 ||
          section.Height < 0) {
        error = head + (head == "cursor" ? " wants R,C: " : " wants WxH: ") + line;
        return false;
      }
    } else if (head == "exit" || head == "beeps") {
      if (!(words >> section.Number)) {
        error = head + " wants a number: " + line;
        return false;
      }
    } else if (head == "file" || head == "recovery") {
      std::string shape;
      words >> section.Name >> shape;
      char rest = 0;
      if (head == "recovery" && section.Name == "none" && shape.empty()) {
        section.None = true;
      } else if (head == "file" && shape == "bytes") {
        section.Bytes = true;
      } else if (head == "file" && shape == "png") {
        section.Png = true;
        std::string size;
        words >> size;
        if (std::sscanf(size.c_str(), "%dx%d%c", &section.Width, &section.Height, &rest) != 2) {
          error = "expected file NAME png WxH: " + line;
          return false;
        }
      } else if (std::sscanf(shape.c_str(), "%dx%d%c", &section.Width, &section.Height, &rest) != 2 ||
                 section.Width < 1 || section.Height < 1) {
        error = "expected " + head + " NAME WxH" + (head == "file" ? " or file NAME bytes: " : ": ") + line;
        return false;
      }
    } else {
      if (sections.empty()) {
        error = "a line before any section: " + line;
        return false;
      }
      sections.back().Lines.push_back(line);
      continue;
    }
    sections.push_back(section);
  }
  return true;
}

// The image's size and the pixels the lines name, decoded by libpng.
std::string PngDifference(const std::string& what, const Section& section, const std::string& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return what + ": not a PNG image\n";
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
  const bool read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
  png_image_free(&image);
  if (!read) return what + ": the PNG image does not decode\n";
  const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);
  if (width != section.Width || height != section.Height)
    return what + ": " + std::to_string(width) + "x" + std::to_string(height) + " pixels instead of " +
           std::to_string(section.Width) + "x" + std::to_string(section.Height) + "\n";
  std::string out;
  for (const std::string& line : section.Lines) {
    int x = -1, y = -1;
    unsigned colour = 0;
    char rest = 0;
    if (std::sscanf(line.c_str(), "%d,%d %6x%c", &x, &y, &colour, &rest) != 3 || x < 0 || y < 0 || x >= width ||
        y >= height)
      return what + ": expected X,Y RRGGBB within the image: " + line + "\n";
    const std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * width + x) * 3];
    const unsigned found = pixel[0] << 16 | pixel[1] << 8 | pixel[2];
    if (found == colour) continue;
    char text[64];
    std::snprintf(text, sizeof text, "- %d,%d %06X\n+ %d,%d %06X\n", x, y, colour, x, y, found);
    out += text;
  }
  return out.empty() ? out : what + ":\n" + out;
}

bool JoinQuoted(const std::vector<std::string>& lines, std::string& bytes, std::string& error) {
  for (const std::string& line : lines)
    if (!ParseQuotedLine(line, bytes, error)) return false;
  return true;
}

bool FillGrid(const std::vector<std::string>& lines, CellGrid& grid, std::string& error) {
  for (const std::string& line : lines)
    if (!ParseCellLine(line, grid, error)) return false;
  return true;
}

// What one section finds wrong, or its own error.
std::string Check(const Section& section, const Outcome& run, std::set<std::string>& named) {
  std::string error;
  if (section.Kind == "page") {
    if (!run.Editor) return "page: only the editor has a page\n";
    CellGrid want = MakeGrid(kColumns, run.Page.Height);
    if (!FillGrid(section.Lines, want, error)) return "page: " + error + "\n";
    return GridDifference("page", want, run.Page);
  }
  if (section.Kind == "screen") return [&] {
    const std::string diff = ScreenDifference(section.Lines, run.Shown);
    return diff.empty() ? diff : "screen:\n" + diff;
  }();
  if (section.Kind == "form")
    return run.Form == section.Name ? "" : "form: " + run.Form + " instead of " + section.Name + "\n";
  if (section.Kind == "name") {
    if (!run.Editor) return "name: only the editor has one\n";
    return run.FileName == section.Name ? "" : "name: " + run.FileName + " instead of " + section.Name + "\n";
  }
  if (section.Kind == "clipboard" || section.Kind == "cursor") {
    if (!run.Editor) return section.Kind + ": only the editor has one\n";
    if (section.Kind == "cursor")
      return run.CursorRow == section.Width && run.CursorColumn == section.Height
                 ? ""
                 : "cursor: " + std::to_string(run.CursorRow) + "," + std::to_string(run.CursorColumn) +
                       " instead of " + std::to_string(section.Width) + "," + std::to_string(section.Height) + "\n";
    CellGrid want = MakeGrid(section.Width, section.Height);
    if (!FillGrid(section.Lines, want, error)) return "clipboard: " + error + "\n";
    const std::size_t cells = want.Cells.size();
    const bool room = section.Number >= 0 ? run.ClipboardWords == static_cast<std::size_t>(section.Number)
                                          : cells == 0 || run.ClipboardWords >= cells + 1;
    if (!room)
      return "clipboard: " + std::to_string(run.ClipboardWords) + " words for " + std::to_string(cells) +
             " cells and the header\n";
    return GridDifference("clipboard", want, run.Clipboard);
  }
  if (section.Kind == "drawn") {
    CellGrid want = MakeGrid(kColumns, run.Drawn.Height);
    if (!FillGrid(section.Lines, want, error)) return "drawn: " + error + "\n";
    return GridDifference("drawn", want, run.Drawn);
  }
  if (section.Kind == "stdout" || section.Kind == "stderr") {
    std::string want;
    if (!JoinQuoted(section.Lines, want, error)) return section.Kind + ": " + error + "\n";
    const std::string diff = BytesDifference(want, section.Kind == "stdout" ? run.Stdout : run.Stderr);
    return diff.empty() ? diff : section.Kind + ":\n" + diff;
  }
  if (section.Kind == "exit")
    return run.ExitCode == section.Number ? ""
                                          : "exit: " + std::to_string(run.ExitCode) + " instead of " +
                                                std::to_string(section.Number) + "\n";
  if (section.Kind == "beeps")
    return run.Beeps == section.Number ? ""
                                       : "beeps: " + std::to_string(run.Beeps) + " instead of " +
                                             std::to_string(section.Number) + "\n";
  if (section.Kind == "recovery" && section.None)
    return run.HangupLine.empty() ? "" : "recovery: the editor said \"" + run.HangupLine + "\"\n";
  // A file, or the recovery file.
  const std::string what = section.Kind + " " + section.Name;
  named.insert(section.Name);
  std::string out;
  if (section.Kind == "recovery") {
    const bool away = section.Name.rfind("home/", 0) == 0 || section.Name.rfind("tmp/", 0) == 0;
    const std::string line = "zentile: page saved to " + (away ? run.Folder + "/" : "") + section.Name;
    if (run.HangupLine != line) out += what + ": the editor said \"" + run.HangupLine + "\"\n";
  }
  const auto found = run.After.find(section.Name);
  if (found == run.After.end()) return out + what + ": no such file\n";
  if (section.Bytes) {
    std::string want;
    if (!JoinQuoted(section.Lines, want, error)) return what + ": " + error + "\n";
    const std::string diff = BytesDifference(want, found->second);
    return diff.empty() ? out : out + what + ":\n" + diff;
  }
  if (section.Png) return out + PngDifference(what, section, found->second);
  CellGrid want = MakeGrid(section.Width, section.Height);
  if (!FillGrid(section.Lines, want, error)) return what + ": " + error + "\n";
  return out + GridDifference(what, want, GridFromBlock(found->second));
}

// Runs the case in the folder; what differs from its expect, or nothing.
void RunCase(const fs::path& folder, std::string& differences) {
  ASSERT_TRUE(fs::exists(folder / "expect")) << "no expect in " << folder;
  std::string error;
  std::vector<ScriptStep> steps;
  if (fs::exists(folder / "keys")) {
    ASSERT_TRUE(ParseScript(ReadWhole(folder / "keys"), steps, error)) << "keys: " << error;
  }
  std::vector<Section> sections;
  ASSERT_TRUE(ReadSections(ReadWhole(folder / "expect"), sections, error)) << "expect: " << error;
  std::string program = "zentile";
  std::string tail;
  if (fs::exists(folder / "args")) {
    const std::vector<std::string> lines = Lines(ReadWhole(folder / "args"));
    if (!lines.empty()) {
      const std::size_t blank = lines[0].find(' ');
      program = lines[0].substr(0, blank);
      if (blank != std::string::npos) tail = lines[0].substr(lines[0].find_first_not_of(' ', blank));
    }
  }
  ASSERT_TRUE(program == "zentile" || program == "zenview") << "args: no program " << program;

  TempDir dir;
  // A start file named home or tmp takes the folder's place: a HOME or a
  // TMPDIR that is no directory, where nothing can be made even by root.
  for (const char* place : {"home", "tmp"})
    if (!fs::exists(folder / place)) fs::create_directory(fs::path(dir.Path()) / place);
  ScopedVariable home("HOME", dir.Path() + "/home");
  ScopedVariable temporary("TMPDIR", dir.Path() + "/tmp");
  // Fonts come from the case's home and beside the program: the build's own.
  ScopedVariable data("XDG_DATA_HOME", "");
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == "keys" || name == "args" || name == "expect" || name == "differs") continue;
    std::string bytes = ReadWhole(entry.path());
    if (entry.path().extension() == ".cells") {
      std::string block;
      ASSERT_TRUE(BlockFromCells(bytes, block, error)) << name << ": " << error;
      dir.Write(entry.path().stem().string(), block);
    } else {
      dir.Write(name, bytes);
    }
  }

  Outcome run;
  run.Editor = program == "zentile";
  run.Folder = dir.Path();
  run.Before = FilesUnder(dir.Path());
  InstallHeadless();
  QueueScript(steps);
  auto state = std::make_unique<EditorState>();
  bool looked = false;
  const auto look = [&] {
    looked = true;
    if (run.Editor) {
      run.Page = MakeGrid(kColumns, state->Geometry.LineCount);
      std::copy(state->Page.begin(), state->Page.begin() + kColumns * state->Geometry.LineCount, run.Page.Cells.begin());
      const Clipboard& clipboard = state->Clipboard;
      run.Clipboard = MakeGrid(clipboard.Width, clipboard.Height);
      run.ClipboardWords = clipboard.Block.Words.size();
      for (std::size_t i = 0; i < run.Clipboard.Cells.size() && i + 1 < clipboard.Block.Words.size(); ++i)
        run.Clipboard.Cells[i] = clipboard.Block.Words[i + 1];
      run.FileName = state->FileName;
      run.CursorRow = state->CursorRow;
      run.CursorColumn = state->CursorColumn;
    }
    run.Form = std::to_string(ScreenRows()) + (ScreenIsGraphics() ? " graphics" : " text");
    run.Shown = ShownGrid(false);
    run.Drawn = ShownGrid(true);
  };
  if (run.Editor) {
    HeadlessPushProbe(look);
    PushKeys({kKeyEsc, kKeyF10, 'y'});
  }
  SetCommandTail(tail);
  EndProgram(run.Editor ? RunZentile(*state) : RunZenview());
  // A program that ends by itself is looked at as it ended, which it may do
  // only once the script was all read.
  if (!looked) {
    ASSERT_TRUE(!run.Editor || steps.empty()) << "the editor ended before its keys were all read";
    look();
  }
  run.Stdout = HeadlessStdout();
  run.Stderr = HeadlessStderr();
  run.ExitCode = HeadlessExitCode();
  run.Beeps = HeadlessBeeps();
  run.HangupLine = HeadlessHangupLine();
  run.After = FilesUnder(dir.Path());

  std::set<std::string> named;
  std::set<std::string> kinds;
  for (const Section& section : sections) {
    differences += Check(section, run, named);
    kinds.insert(section.Kind);
  }
  // What the case does not name must not have happened: no output, exit
  // code 0, no beep.
  for (const char* kind : {"stdout", "stderr", "exit", "beeps"}) {
    if (kinds.count(kind)) continue;
    Section nothing;
    nothing.Kind = kind;
    differences += Check(nothing, run, named);
  }
  for (const auto& [name, bytes] : run.After) {
    const auto before = run.Before.find(name);
    if (named.count(name) == 0 && (before == run.Before.end() || before->second != bytes))
      differences += "file " + name + ": written, and expect does not name it\n";
  }
  for (const auto& [name, bytes] : run.Before)
    if (run.After.count(name) == 0) differences += "file " + name + ": removed\n";
}

class Case : public ::testing::TestWithParam<std::string> {};

TEST_P(Case, Runs) {
  std::string differences;
  RunCase(fs::path(ZEN_CASES) / GetParam(), differences);
  EXPECT_TRUE(differences.empty()) << GetParam() << "\n" << differences;
}

// Cases that must fail, each with what the runner must say about it in the
// file `differs`: every kind of section can find a fault.
TEST(CaseRunner, SaysWhatDiffers) {
  const fs::path root = fs::path(ZEN_FIXTURES) / "failing-cases";
  int seen = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    ++seen;
    SCOPED_TRACE(entry.path().filename().string());
    std::string differences;
    RunCase(entry.path(), differences);
    EXPECT_EQ(differences, ReadWhole(entry.path() / "differs"));
  }
  EXPECT_GT(seen, 0);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, Case, ::testing::ValuesIn(CaseNames()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

}  // namespace
