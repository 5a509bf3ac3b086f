// The viewer: checks the display, cuts its command line, sets the screen form,
// reads one block or art file and draws it where asked. It never waits for a
// key and never writes a file; what it drew stays on the screen.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "display/display.h"

namespace {

// What ends the run with a text; each selects the text printed at the end.
enum class ViewResult {
  None,       // go on / drawn
  Syntax,     // 1: empty command line
  NoColour,   // 3: a monochrome adapter
  ReadError,  // 4: open, read or close failed
  BadFormat,  // 5: too large, or a header without width or height
};

// The syntax text, line by line; line 3 ends in a blank of its own.
constexpr const char* kSyntaxLines[] = {
    "Syntax  : ZENView filename [row,col] [mode]",
    "",
    "          filename  = Binary screen block file (.BIN extension assumed). ",
    "           row,col  = display location for upper left corner.",
    "              mode  = /30 - 30 lines per screen, VGA graphics.",
    "                    = /43 - 43 lines per screen, EGA text.",
    "                    = /50 - 50 lines per screen, VGA text.",
    "                    = /60 - 60 lines per screen, VGA graphics.",
    "",
    " Defaults: Upper left corner at 1,1, 25 lines per screen",
};

const Text kVersionLine = "zenview " ZEN_VERSION;

// Prints the result's text; the exit code is 1.
int EndWithResult(ViewResult result) {
  switch (result) {
    case ViewResult::Syntax:
      ClearScreen();
      for (const char* line : kSyntaxLines) PrintLine(line);
      break;
    case ViewResult::NoColour:
      PrintLine("ERROR! Color monitor required.");
      break;
    case ViewResult::ReadError:
      PrintLine("ERROR! Error reading file.");
      break;
    case ViewResult::BadFormat:
      PrintLine("ERROR! Invalid file format.");
      break;
    case ViewResult::None:
      break;
  }
  return 1;
}

// The reader's verdicts as the viewer reports them. Reading zero bytes is a
// failed read, so an empty file is a read error here, not a silent skip.
ViewResult ResultOfRead(BlockReadResult read) {
  switch (read) {
    case BlockReadResult::Ok:
      return ViewResult::None;
    case BlockReadResult::Empty:
    case BlockReadResult::ReadFailed:
      return ViewResult::ReadError;
    case BlockReadResult::TooLarge:
    case BlockReadResult::BadHeader:
      return ViewResult::BadFormat;
  }
  return ViewResult::ReadError;
}

}  // namespace

ViewerCommand ReadViewerArguments(const std::vector<Text>& arguments) {
  ViewerCommand command;
  command.Info = AskedForInfo(arguments);
  std::vector<Text> words;
  for (const Text& argument : arguments) {
    if (argument == "--help" || argument == "-h" || argument == "--version") continue;
    const ArgumentParts parts = SplitArgument(argument, {});
    if (!parts.Name.empty()) words.push_back(parts.Name);
    command.Options += parts.Options;
  }
  // The name is one word, blanks and all; what follows it is the position.
  if (!words.empty()) {
    const std::size_t start = words[0].find_first_not_of(" \t");
    command.Name = start == Text::npos ? Text() : TrimRight(words[0].substr(start));
  }
  for (std::size_t i = 1; i < words.size(); ++i) command.Position += (i > 1 ? " " : "") + words[i];
  return command;
}

int RunZenview() {
  // The converter needs no terminal and draws nothing.
  const std::vector<Text>& arguments = CommandArguments();
  if (IsFontListCommand(arguments)) return RunFontList(arguments);
  if (IsExportCommand(arguments)) return RunExport(arguments);
  const ViewerCommand command = ReadViewerArguments(arguments);
  // Asked for, the syntax text is an answer, not an error: the screen stays,
  // and a pipe or a package check with no terminal gets it as well.
  if (command.Info == InfoRequest::Help) {
    for (const char* line : kSyntaxLines) PrintLine(line);
    PrintExportHelp();
    return 0;
  }
  if (command.Info == InfoRequest::Version) {
    PrintLine(kVersionLine);
    return 0;
  }
  if (LacksColour(DetectDisplay())) return EndWithResult(ViewResult::NoColour);

  int lineCount = 25;
  bool textScreen = true;
  if (CommandLine().empty()) return EndWithResult(ViewResult::Syntax);

  // The form is set before the file is looked at.
  if (const ScreenForm* form = FormInOptions(command.Options)) {
    lineCount = form->Lines;
    textScreen = !form->Graphics;
    SetScreenForm(*form);
  }

  const Text& position = command.Position;
  std::int16_t row = 0;
  std::int16_t column = 0;
  if (const std::size_t comma = FindText(position, ","); comma != 0) {
    row = TextToInt(std::string_view(position).substr(0, comma - 1));
    column = TextToInt(std::string_view(position).substr(comma));
  }
  if (row == 0) row = 1;
  if (column == 0) column = 1;

  const Text name = BlockFileName(command.Name);

  // A missing file is no error for a batch file: nothing is shown.
  if (!FileExists(name)) return 0;

  // Art is drawn as a block of its cells; a block is read as it always was.
  if (const FileFormat format = DetectFileFormat(name); format != FileFormat::Block) {
    Picture picture;
    PictureRead pictureRead;
    Text error;
    if (!ReadPictureFile(name, &format, picture, pictureRead, error)) {
      PrintLine("ERROR! " + error);
      return 1;
    }
    ScreenBlock art;
    art.Words.reserve(picture.Cells.size() + 1);
    art.Words.push_back(0);
    art.Words.insert(art.Words.end(), picture.Cells.begin(), picture.Cells.end());
    DrawBlock(art, row, column, picture.Height, picture.Width, lineCount, textScreen);
    return 0;
  }

  ScreenBlock block;
  const ViewResult read = ResultOfRead(ReadBlockFile(name, block));
  if (read != ViewResult::None) return EndWithResult(read);

  DrawBlock(block, row, column, BlockHeight(block), BlockWidth(block), lineCount, textScreen);
  return 0;
}

void DrawBlock(const ScreenBlock& block, int row, int column, int height, int width, int lineCount,
               bool textScreen) {
  if (height <= 0 || width <= 0) return;
  // 64 bits: the edges are computed from caller's numbers, which may be extreme.
  const long long top = row;
  const long long left = column;
  // The right and bottom cuts; a form the display refused leaves fewer rows
  // than lineCount, and those missing rows are not on the screen either.
  const long long lastRow = std::min<long long>(lineCount, ScreenRows());
  const long long rows = std::min<long long>(height, lastRow - top + 1);
  const long long columns = std::min<long long>(width, kColumns - left + 1);
  // The top and left cuts: rows and columns above or left of the screen.
  const long long firstI = std::max<long long>(1, 2 - top);
  const long long firstJ = std::max<long long>(1, 2 - left);

  for (long long i = firstI; i <= rows; ++i) {
    for (long long j = firstJ; j <= columns; ++j) {
      // A row starts a full width after the previous one, also when cut short.
      const long long element = (i - 1) * width + j;
      if (element >= static_cast<long long>(block.Words.size())) return;
      const Cell cell = block.Words[static_cast<std::size_t>(element)];
      const Text character(1, static_cast<char>(CellCharacter(cell)));
      const int screenRow = static_cast<int>(top + i - 1);
      const int screenColumn = static_cast<int>(left + j - 1);
      if (textScreen) {
        PrintAtDirect(character, screenRow, screenColumn, CellAttribute(cell));
      } else {
        // Bit 7 is dropped: the background stays 0-7 and nothing blinks.
        int foreground = 0;
        int background = 0;
        SplitAttribute(CellAttribute(cell), foreground, background);
        PrintAtGraphics(screenRow, screenColumn, character, foreground & 15, background);
      }
    }
  }
}
