// The viewer's converter: a block file, or a text or ANSI file read by the
// editor's import rules, written as ANSI, UTF-8 text or a PNG picture. It
// needs no terminal and draws nothing; its error lines go to stderr.
#include <algorithm>
#include <ctime>

#include "display/display.h"

namespace {

// RunExport carries one ExportOptions through four stages: ParseOptions fills it, ReadPicture
// turns the input into rows of cells, Encode makes the whole output in memory, and the last step
// writes it. Each stage stops the run at its first failure, and Fail turns the message into a line
// on stderr and exit code 1. Since nothing is written until encoding has succeeded, a bad option
// or an unreadable input leaves an existing output file as it was.
enum class ExportFormat { None, Ansi, Utf8, Png };
enum class ExportSource { Block, Ansi, Text };

// The defaults are what a run uses when an option is absent, except Format, which ParseOptions
// insists on. The ice flag is kept in Sauce but steers the UTF-8 and PNG exports too.
struct ExportOptions {
  ExportFormat Format = ExportFormat::None;
  ExportSource Source = ExportSource::Block;
  Text Input;
  Text Output;  // empty: stdout
  // Counts only with --from; a block brings its own height.
  int Lines = 25;
  ColourDepth Depth = ColourDepth::TrueColour;
  int FontWidth = 8;
  SauceFields Sauce;
};

constexpr const char* kExportHelpLines[] = {
    "",
    "Export  : ZENView --ansi filename [-o out] [--title=T --author=A --group=G]",
    "          ZENView --utf8 filename [-o out] [--colors=16|256|24bit]",
    "          ZENView --png filename -o out.png [--font-width=8|9]",
    "",
    "          --from=ansi|text = read an ANSI file as ZENTile /N, a text file as /A",
    "          --lines=N        = page height for --from: 25, 30, 43, 50 or 60;",
    "                             taller files keep up to 204 rows",
    "          --ice            = bit 7 is a bright background, not blink",
    "          -o out           = write to out instead of standard output",
};

// The options that take a value, as --name=value or --name value.
constexpr const char* kValueOptions[] = {"--colors", "--font-width", "--from", "--lines",
                                         "--title",  "--author",     "--group", "-o"};

// The help text above lists the same heights, so the two must change together.
constexpr int kPageHeights[] = {25, 30, 43, 50, 60};

// An error line on stderr; the run's exit code.
int Fail(const Text& message) {
  WriteStream(OutputStream::Stderr, "ERROR! " + message + "\n");
  return 1;
}

// Decides whether ParseOptions looks for a value. A name added to the list also needs a branch in
// SetValue, which otherwise accepts the value and drops it.
bool TakesValue(const Text& name) {
  return std::any_of(std::begin(kValueOptions), std::end(kValueOptions),
                     [&name](const char* option) { return name == option; });
}

// Sets one option; false with the error line when it is wrong.
bool SetValue(ExportOptions& options, const Text& name, const Text& value, Text& error) {
  const auto bad = [&] {
    error = "Bad value for " + name + ": " + value;
    return false;
  };
  if (name == "-o") {
    // An empty name is refused because an empty Output stands for stdout.
    if (value.empty()) return bad();
    options.Output = value;
  } else if (name == "--colors") {
    if (value == "16") options.Depth = ColourDepth::Sixteen;
    else if (value == "256") options.Depth = ColourDepth::Indexed256;
    else if (value == "24bit") options.Depth = ColourDepth::TrueColour;
    else return bad();
  } else if (name == "--font-width") {
    if (value != "8" && value != "9") return bad();
    options.FontWidth = value == "9" ? 9 : 8;
  } else if (name == "--from") {
    if (value == "ansi") options.Source = ExportSource::Ansi;
    else if (value == "text") options.Source = ExportSource::Text;
    else return bad();
  } else if (name == "--lines") {
    // Compared as text, so no number is parsed and nothing can overflow; "025" is refused although
    // 25 is a page height.
    const auto height = std::find_if(std::begin(kPageHeights), std::end(kPageHeights),
                                     [&value](int lines) { return value == std::to_string(lines); });
    if (height == std::end(kPageHeights)) return bad();
    options.Lines = *height;
  } else if (name == "--title") {
    options.Sauce.Title = value;
  } else if (name == "--author") {
    options.Sauce.Author = value;
  } else if (name == "--group") {
    options.Sauce.Group = value;
  }
  return true;
}

// Repeating the same format is harmless; a second, different one is an error, whichever came
// first.
bool SetFormat(ExportOptions& options, ExportFormat format, Text& error) {
  if (options.Format != ExportFormat::None && options.Format != format) {
    error = "Choose one of --ansi, --utf8 and --png.";
    return false;
  }
  options.Format = format;
  return true;
}

// Works from left to right and stops at the first error. A repeated value option keeps its last
// value. Whether a format and a file were given is checked after the loop, so they may come in
// either order.
bool ParseOptions(const std::vector<Text>& arguments, ExportOptions& options, Text& error) {
  bool inputGiven = false;
  bool onlyNames = false;  // after "--" every argument is the file
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Text& argument = arguments[i];
    // A lone "-" is too short to be an option and is taken as the file's name; other names with a
    // leading hyphen must follow "--".
    const bool isOption = !onlyNames && argument.size() > 1 && argument[0] == '-';
    if (!isOption) {
      if (inputGiven) {
        error = "Give one file to export.";
        return false;
      }
      options.Input = argument;
      inputGiven = true;
      continue;
    }
    if (argument == "--") {
      onlyNames = true;
      continue;
    }
    // Only the first equals sign splits, so "--title=a=b" gives the title "a=b". Without one, find
    // returns npos and substr keeps the whole argument as the name.
    const std::size_t equals = argument.find('=');
    const Text name = argument.substr(0, equals);
    bool ok = true;
    if (TakesValue(name)) {
      if (equals != Text::npos) {
        ok = SetValue(options, name, argument.substr(equals + 1), error);
      } else if (i + 1 < arguments.size()) {
        // The increment steps over the value, which would otherwise be read as the input file. The
        // next argument is taken whatever it looks like: "--title --ansi" sets the title to
        // "--ansi" and chooses no format.
        ok = SetValue(options, name, arguments[++i], error);
      } else {
        error = "Option " + name + " needs a value.";
        ok = false;
      }
    } else if (equals != Text::npos) {
      // SauceText shortens the echoed argument and replaces its control codes, so they don't act
      // on the terminal that shows the error.
      error = "Unknown option: " + SauceText(argument, 60);
      ok = false;
    } else if (argument == "--ansi") {
      ok = SetFormat(options, ExportFormat::Ansi, error);
    } else if (argument == "--utf8") {
      ok = SetFormat(options, ExportFormat::Utf8, error);
    } else if (argument == "--png") {
      ok = SetFormat(options, ExportFormat::Png, error);
    } else if (argument == "--ice") {
      options.Sauce.Ice = true;
    } else {
      error = "Unknown option: " + SauceText(argument, 60);
      ok = false;
    }
    if (!ok) return false;
  }
  if (options.Format == ExportFormat::None) {
    error = "Choose one of --ansi, --utf8 and --png.";
    return false;
  }
  if (!inputGiven) {
    error = "Give one file to export.";
    return false;
  }
  return true;
}

// The local date, or an empty text when the local time can't be had.
Text Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}


// The page height, or the rows the file filled below it.
int PictureHeight(const std::vector<Cell>& cells, int lines, Cell blank) {
  // Searches upwards from the last row and stops at the first that holds anything but `blank`.
  // With 25 lines, a last used row of 30 gives 30, while a last used row of 10, or none, gives 25.
  // A space in another attribute counts as used, so `blank` must be the exact cell the page was
  // filled with.
  int used = 0;
  for (int row = static_cast<int>(cells.size()) / kColumns; row > 0 && used == 0; --row) {
    const auto first = cells.begin() + (row - 1) * kColumns;
    if (std::any_of(first, first + kColumns, [blank](Cell cell) { return cell != blank; })) used = row;
  }
  return std::max(lines, used);
}

// A case that breaks out of the switch ends in the general read error at the bottom; one with a
// more exact message returns by itself.
bool ReadPicture(const ExportOptions& options, ExportPicture& picture, Text& error) {
  // Only block names go through BlockFileName; the name of a text or ANSI file is used as typed.
  const Text name = options.Source == ExportSource::Block ? BlockFileName(options.Input) : options.Input;
  if (!FileExists(name)) {
    error = "File not found.";
    return false;
  }
  picture = ExportPicture{kColumns, 0, {}};
  switch (options.Source) {
    case ExportSource::Block: {
      ScreenBlock block;
      const BlockReadResult read = ReadBlockFile(name, block);
      if (read == BlockReadResult::TooLarge || read == BlockReadResult::BadHeader) {
        error = "Invalid file format.";
        return false;
      }
      if (read != BlockReadResult::Ok) break;
      picture = PictureOfBlock(block);
      return true;
    }
    case ExportSource::Ansi: {
      // Renders with the most rows an import may have, not the page height, so that a taller file
      // isn't cut; the unused rows are dropped afterwards.
      if (!RenderAnsiFile(name, kImportRowsMost, picture.Cells)) break;
      picture.Height = PictureHeight(picture.Cells, options.Lines, MakeCell(' ', kAttrNormal));
      picture.Cells.resize(static_cast<std::size_t>(picture.Height) * kColumns);
      return true;
    }
    case ExportSource::Text: {
      std::vector<Text> lines;
      if (!ReadTextRows(name, kImportRowsMost, lines)) break;
      // The editor's page is empty cells where the text puts none.
      picture.Height = std::max(options.Lines, static_cast<int>(lines.size()));
      // ReadTextRows gives at most kColumns codes a row, so no line runs into the next. Unlike the
      // ANSI case, empty lines at the end count: 40 lines make 40 rows even if the last ten are
      // empty.
      picture.Cells.assign(static_cast<std::size_t>(picture.Height) * kColumns, Cell{0});
      for (std::size_t row = 0; row < lines.size(); ++row)
        for (std::size_t column = 0; column < lines[row].size(); ++column)
          picture.Cells[row * kColumns + column] = MakeCell(static_cast<std::uint8_t>(lines[row][column]), kAttrNormal);
      return true;
    }
  }
  error = "Error reading file.";
  return false;
}

bool Encode(const ExportOptions& options, const ExportPicture& picture, std::string& bytes, Text& error) {
  switch (options.Format) {
    case ExportFormat::Ansi: {
      // The options are const, so the date goes into a copy.
      SauceFields sauce = options.Sauce;
      sauce.Date = Today();
      bytes = ExportAnsi(picture, sauce);
      return true;
    }
    case ExportFormat::Utf8:
      bytes = ExportUtf8(picture, options.Depth, options.Sauce.Ice);
      return true;
    case ExportFormat::Png:
      return EncodePng(picture, options.FontWidth, options.Sauce.Ice, bytes, error);
    case ExportFormat::None:
      break;
  }
  return false;
}

}  // namespace

bool IsExportCommand(const std::vector<Text>& arguments) {
  // The help and the version line win over everything.
  if (AskedForInfo(arguments) != InfoRequest::None) return false;
  // Unknown long options count as well, so a mistyped one gets ParseOptions' error instead of
  // being taken for a drawing command. A bare "--" is not enough.
  return std::any_of(arguments.begin(), arguments.end(), [](const Text& argument) {
    return argument == "-o" || (argument.size() > 2 && argument.compare(0, 2, "--") == 0);
  });
}

void PrintExportHelp() {
  for (const char* line : kExportHelpLines) PrintLine(line);
}

ExportPicture PictureOfBlock(const ScreenBlock& block) {
  ExportPicture picture;
  // The stride stays the block's full width even when the picture is cut, since the source rows
  // still lie that far apart. The cells start at Words[1]. In a block 100 wide, row 2, column 5 is
  // read from Words[206] and stored at 2 * 80 + 5 = 165.
  const int stride = BlockWidth(block);
  picture.Width = std::min(stride, kColumns);
  picture.Height = BlockHeight(block);
  picture.Cells.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
  for (int row = 0; row < picture.Height; ++row)
    for (int column = 0; column < picture.Width; ++column)
      picture.Cells[static_cast<std::size_t>(row) * picture.Width + column] =
          block.Words[1 + static_cast<std::size_t>(row) * stride + column];
  return picture;
}

// The terminal check comes before the input is read, so a refused PNG costs no work.
int RunExport(const std::vector<Text>& arguments) {
  ExportOptions options;
  Text error;
  if (!ParseOptions(arguments, options, error)) return Fail(error);
  // A picture's bytes would only garble a terminal.
  if (options.Format == ExportFormat::Png && options.Output.empty() && StdoutIsTerminal())
    return Fail("A PNG picture needs -o OUT.png, or stdout sent to a file or pipe.");

  ExportPicture picture;
  if (!ReadPicture(options, picture, error)) return Fail(error);
  std::string bytes;
  if (!Encode(options, picture, bytes, error)) return Fail(error);

  if (options.Output.empty()) {
    if (!WriteStream(OutputStream::Stdout, bytes)) return Fail("Error writing file.");
  } else if (WriteWholeFile(options.Output, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) !=
             WholeFileResult::Ok) {
    return Fail("Error writing file.");
  }
  return 0;
}
