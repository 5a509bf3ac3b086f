// The viewer's converter: a picture in any format the formats layer reads,
// detected or named with --from, written as ANSI, UTF-8 text, a PNG picture,
// XBin, BinaryText or a block file; or --info, what the file says of
// itself. It needs no terminal and draws nothing; its error lines go to
// stderr.
#include <algorithm>

#include "display/display.h"
#include "formats/formats.h"

namespace {

enum class ExportFormat { None, Ansi, Utf8, Png, Xbin, Bin, Block };
enum class IceChoice { AsRead, On, Off };

struct ExportOptions {
  ExportFormat Format = ExportFormat::None;
  bool Info = false;
  bool FromGiven = false;
  FileFormat From = FileFormat::Block;
  Text Input;
  Text Output;  // empty: stdout
  int Lines = 0;  // 0: the picture's own rows
  ColourDepth Depth = ColourDepth::TrueColour;
  int FontWidth = 0;  // 0: as the source says
  IceChoice Ice = IceChoice::AsRead;
  bool NoSauce = false;
  bool TitleGiven = false, AuthorGiven = false, GroupGiven = false;
  Text Title, Author, Group;
  Text Font;                 // --font=FILE[:NAME]: the picture is a text in it
  bool TextGiven = false;
  Text Lettering;            // --text
  int WrapWidth = kColumns;  // --width
  TextAlign Align = TextAlign::Left;
};

// Wider lettering than this is no line of text any more.
constexpr int kLetteringWidthMost = 1000;

constexpr const char* kChooseOne = "Choose one of --ansi, --utf8, --png, --xbin, --bin and --block.";

// Ten lines, so that the syntax text and they fit a 25-line screen.
constexpr const char* kExportHelpLines[] = {
    "",
    "Export  : ZENView --ansi|--utf8|--png|--xbin|--bin|--block|--info filename",
    "          -o out          = write to out instead of standard output",
    "          --from=ansi|text|xbin|bin|block = read filename as that format",
    "          --title=T --author=A --group=G = set a SAUCE field; --no-sauce",
    "          --colors=16|256|24bit = --utf8 colours; --font-width=8|9 = cells",
    "          --ice, --no-ice = bit 7 is a bright background, or blink",
    "          --lines=N       = at least N rows of ANSI or text: 25 30 43 50 60",
    "          --font=F[:NAME] --text=T [--width=N --center|--right]; --fonts [DIR]",
    "          Formats: by header, SAUCE, extension; else a block. See man zenview.",
};

// The options that take a value, as --name=value or --name value.
constexpr const char* kValueOptions[] = {"--colors", "--font-width", "--from", "--lines", "--title",
                                         "--author", "--group",      "--font", "--text",  "--width", "-o"};

struct FormatFlag {
  const char* Flag;
  ExportFormat Format;
};
constexpr FormatFlag kFormatFlags[] = {
    {"--ansi", ExportFormat::Ansi}, {"--utf8", ExportFormat::Utf8}, {"--png", ExportFormat::Png},
    {"--xbin", ExportFormat::Xbin}, {"--bin", ExportFormat::Bin},   {"--block", ExportFormat::Block},
};

// One place for the page heights: the screen forms'.
bool IsPageHeight(int lines) {
  return std::any_of(kScreenForms.begin(), kScreenForms.end(),
                     [lines](const ScreenForm& form) { return form.Lines == lines; });
}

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
    // The value is the user's, and may hold anything.
    error = "Bad value for " + name + ": " + EscapeControls(value);
    return false;
  };
  if (name == "-o") {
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
    if (!FormatOfOptionName(value, options.From)) return bad();
    options.FromGiven = true;
  } else if (name == "--lines") {
    const int lines = value.size() <= 2 && !value.empty() &&
                              std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })
                          ? std::stoi(value)
                          : 0;
    if (!IsPageHeight(lines)) return bad();
    options.Lines = lines;
  } else if (name == "--font") {
    if (value.empty()) return bad();
    options.Font = value;
  } else if (name == "--text") {
    options.Lettering = value;
    options.TextGiven = true;
  } else if (name == "--width") {
    const bool digits = !value.empty() && value.size() <= 5 &&
                        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
    const int width = digits ? std::stoi(value) : 0;
    if (width < 1 || width > kLetteringWidthMost) return bad();
    options.WrapWidth = width;
  } else if (name == "--title") {
    options.Title = value;
    options.TitleGiven = true;
  } else if (name == "--author") {
    options.Author = value;
    options.AuthorGiven = true;
  } else if (name == "--group") {
    options.Group = value;
    options.GroupGiven = true;
  }
  return true;
}

bool SetFormat(ExportOptions& options, ExportFormat format, Text& error) {
  if (options.Format != ExportFormat::None && options.Format != format) {
    error = kChooseOne;
    return false;
  }
  options.Format = format;
  return true;
}

// A flag without a value; false with the error line when it is none we know.
bool SetFlag(ExportOptions& options, const Text& argument, Text& error) {
  for (const FormatFlag& flag : kFormatFlags)
    if (argument == flag.Flag) return SetFormat(options, flag.Format, error);
  if (argument == "--ice") options.Ice = IceChoice::On;
  else if (argument == "--no-ice") options.Ice = IceChoice::Off;
  else if (argument == "--no-sauce") options.NoSauce = true;
  else if (argument == "--info") options.Info = true;
  else if (argument == "--center") options.Align = TextAlign::Centre;
  else if (argument == "--right") options.Align = TextAlign::Right;
  else {
    error = "Unknown option: " + EscapeControls(argument);
    return false;
  }
  return true;
}

bool ParseOptions(const std::vector<Text>& arguments, ExportOptions& options, Text& error) {
  bool inputGiven = false;
  bool onlyNames = false;  // after "--" every argument is the file
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Text& argument = arguments[i];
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
    const std::size_t equals = argument.find('=');
    const Text name = argument.substr(0, equals);
    bool ok = true;
    if (TakesValue(name)) {
      if (equals != Text::npos) {
        ok = SetValue(options, name, argument.substr(equals + 1), error);
      } else if (i + 1 < arguments.size()) {
        ok = SetValue(options, name, arguments[++i], error);
      } else {
        error = "Option " + name + " needs a value.";
        ok = false;
      }
    } else if (equals != Text::npos) {
      error = "Unknown option: " + EscapeControls(argument);
      ok = false;
    } else {
      ok = SetFlag(options, argument, error);
    }
    if (!ok) return false;
  }
  if (options.Format == ExportFormat::None && !options.Info) {
    error = kChooseOne;
    return false;
  }
  // Lettering is a picture of its own, read from no file.
  if (!options.Font.empty() || options.TextGiven) {
    if (options.Font.empty() || !options.TextGiven || inputGiven || options.Info) {
      error = "Lettering needs --font=FILE[:NAME] and --text=TEXT, and no file to read.";
      return false;
    }
    return true;
  }
  if (!inputGiven) {
    error = options.Info ? "Give one file to show." : "Give one file to export.";
    return false;
  }
  return true;
}

// The text in the font, as wide as --width (a letter wider than that widens
// it); block letters in the console's light grey.
bool LetteringPicture(const ExportOptions& options, Picture& picture, Text& error) {
  FoundFont found;
  if (!LoadNamedFont(options.Font, found, error)) {
    error = EscapeControls(error);
    return false;
  }
  LayOutFontText(found.Font, options.Lettering, kAttrNormal, options.WrapWidth, options.Align, picture);
  return true;
}

// A CP437 text as the terminal shows it, nothing in it acting on it.
Text ShownText(const Text& codes) {
  std::string out;
  for (const char code : codes) AppendUtf8(ShownGlyph(static_cast<std::uint8_t>(code)), out);
  return out;
}

std::string InfoLines(const Picture& picture, FileFormat format) {
  const Sauce& sauce = picture.Sauce;
  std::string out;
  const auto line = [&out](const char* name, const Text& value) { out += Text(name) + ": " + value + "\n"; };
  const auto number = [](long value) { return std::to_string(value); };
  line("Format", FormatTitle(format));
  line("Width", number(picture.Width));
  line("Height", number(picture.Height));
  line("iCE", picture.Ice ? "yes" : "no");
  line("SAUCE", sauce.Present ? "yes" : "no");
  line("Title", ShownText(sauce.Title));
  line("Author", ShownText(sauce.Author));
  line("Group", ShownText(sauce.Group));
  line("Date", ShownText(sauce.Date));
  line("FileSize", number(sauce.FileSize));
  line("DataType", number(sauce.DataType));
  line("FileType", number(sauce.FileType));
  line("TInfo1", number(sauce.TInfo1));
  line("TInfo2", number(sauce.TInfo2));
  line("TInfo3", number(sauce.TInfo3));
  line("TInfo4", number(sauce.TInfo4));
  line("Comments", number(static_cast<long>(sauce.Comments.size())));
  line("TFlags", number(sauce.Flags));
  line("TInfoS", ShownText(sauce.FontName));
  for (const Text& comment : sauce.Comments) line("Comment", ShownText(comment));
  return out;
}

// What the options change in the picture read: its height for --lines,
// iCE, and the SAUCE fields given.
void ApplyOptions(const ExportOptions& options, FileFormat source, Picture& picture) {
  if (options.Lines > picture.Height && (source == FileFormat::Ansi || source == FileFormat::Text)) {
    // The rows below are what the import's page shows there.
    const Cell fill = source == FileFormat::Ansi ? MakeCell(' ', kAttrNormal) : Cell{0};
    picture.Width = std::max(picture.Width, 1);
    picture.Cells.resize(static_cast<std::size_t>(picture.Width) * options.Lines, fill);
    picture.Height = options.Lines;
  }
  if (options.Ice != IceChoice::AsRead) picture.Ice = options.Ice == IceChoice::On;
  Sauce& sauce = picture.Sauce;
  if (options.TitleGiven) sauce.Title = SauceText(options.Title, 35);
  if (options.AuthorGiven) sauce.Author = SauceText(options.Author, 20);
  if (options.GroupGiven) sauce.Group = SauceText(options.Group, 20);
  if (options.FontWidth != 0)
    sauce.Flags = static_cast<std::uint8_t>((sauce.Flags & ~kSauceSpacingMask) |
                                            (options.FontWidth == 9 ? kSauceSpacing9 : kSauceSpacing8));
}

bool Encode(const ExportOptions& options, const Picture& picture, std::string& bytes, Text& error) {
  const bool withSauce = !options.NoSauce;
  const bool empty = picture.Width <= 0 || picture.Height <= 0;
  if (empty && options.Format != ExportFormat::Ansi && options.Format != ExportFormat::Utf8 &&
      options.Format != ExportFormat::Block) {
    error = "The picture is empty: nothing to write.";
    return false;
  }
  switch (options.Format) {
    case ExportFormat::Ansi:
      bytes = WriteAnsi(picture, withSauce);
      return true;
    case ExportFormat::Utf8:
      bytes = WriteUtf8(picture, options.Depth);
      return true;
    case ExportFormat::Png: {
      const bool nine = options.FontWidth == 9 ||
                        (options.FontWidth == 0 && (picture.Sauce.Flags & kSauceSpacingMask) == kSauceSpacing9);
      return EncodePng(picture, nine ? 9 : 8, bytes, error);
    }
    case ExportFormat::Xbin:
      bytes = WriteXbin(picture, withSauce);
      return true;
    case ExportFormat::Bin:
      return WriteBinaryText(picture, withSauce, bytes, error);
    case ExportFormat::Block:
      return WriteBlockPicture(picture, bytes, error);
    case ExportFormat::None:
      break;
  }
  return false;
}

bool WriteOutput(const Text& output, const std::string& bytes) {
  if (output.empty()) return WriteStream(OutputStream::Stdout, bytes);
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // A device, a FIFO or a terminal is written into; only a file is
  // replaced, and only once the new one is whole.
  if (IsStreamTarget(output)) return WriteStraightThrough(output, data, bytes.size()) == WholeFileResult::Ok;
  return WriteWholeFile(output, data, bytes.size()) == WholeFileResult::Ok;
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

int RunExport(const std::vector<Text>& arguments) {
  ExportOptions options;
  Text error;
  if (!ParseOptions(arguments, options, error)) return Fail(error);
  // A picture's bytes would only garble a terminal.
  if (!options.Info && options.Format == ExportFormat::Png && options.Output.empty() && StdoutIsTerminal())
    return Fail("A PNG picture needs -o OUT.png, or stdout sent to a file or pipe.");

  Picture picture;
  PictureRead read;
  if (!options.Font.empty()) {
    if (!LetteringPicture(options, picture, error)) return Fail(error);
    read.Format = FileFormat::Ansi;
  } else if (!ReadPictureFile(options.Input, options.FromGiven ? &options.From : nullptr, picture, read, error)) {
    return Fail(error);
  }
  if (options.Info) {
    if (!WriteStream(OutputStream::Stdout, InfoLines(picture, read.Format))) return Fail("Error writing file.");
    return 0;
  }
  if (read.Cut)
    WriteStream(OutputStream::Stderr,
                "The picture is taller than " + std::to_string(kPictureRowsMost) + " rows; the rows below are cut.\n");
  ApplyOptions(options, read.Format, picture);
  std::string bytes;
  if (!Encode(options, picture, bytes, error)) return Fail(error);
  if (!WriteOutput(options.Output, bytes)) return Fail("Error writing file.");
  return 0;
}
