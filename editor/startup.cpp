// The editor from its first step to its last: the display check, the command
// line, the screen form, the first values, filling the page, the loop, and
// the way back to the ordinary text screen.
#include <array>
#include <cstdint>
#include <cstdio>
#include <new>
#include <string_view>
#include <vector>

#include "editor/editor.h"

namespace {

constexpr std::string_view kDisplayRefused = "ERROR! Color VGA required.";
constexpr std::string_view kVersionLine = "zentile " ZEN_VERSION;

const char* const kSyntaxText[] = {
    "SYNTAX: ZENTILE [filename] [option]",
    "",
    "        filename = File to edit (.BIN extension assumed).",
    "        option   = /A  - Import ASCII data from filename",
    "                   /N  - Import ANSI data from filename (text modes only).",
    "                   /30 - 30 line VGA graphics mode",
    "                   /43 - 43 line text mode",
    "                   /50 - 50 line text mode",
    "                   /60 - 60 line VGA graphics mode",
    "Defaults are Binary screen image, 25 lines per screen (text mode).",
};

// The banner is kept in the program only in scrambled form, each byte as
// 256 minus its value, with a checksum of the plain text beside it.
constexpr std::string_view kBannerPlain = "ZENTILE 1.0 - screen block editor for 80-column text screens";

constexpr std::uint32_t Checksum(std::string_view text) {
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char c : text) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
  return hash;
}

template <std::size_t N>
constexpr std::array<char, N> Scramble(std::string_view plain) {
  std::array<char, N> stored{};
  for (std::size_t i = 0; i < N; ++i) stored[i] = static_cast<char>(256 - static_cast<std::uint8_t>(plain[i]));
  return stored;
}

constexpr auto kBannerStored = Scramble<kBannerPlain.size()>(kBannerPlain);
constexpr std::uint32_t kBannerChecksum = Checksum(kBannerPlain);

bool Contains(const Text& text, std::string_view part) { return FindText(text, part) != 0; }

// First values of the state; the page and the clipboard are already reserved.
void SetFirstValues(EditorState& s) {
  s.Geometry.LineCount = 25;
  s.GraphicsMode = false;
  s.StartMode = StartMode::Load;
  s.FileName.clear();
  s.CursorRow = 1;
  s.CursorColumn = 1;
  s.StatusShown = true;
  s.PenDown = false;  // LastRow follows the form, once the command line chose it
  s.Foreground = 7;
  s.Background = 0;
  s.CurrentAttribute = static_cast<Attribute>(s.Background * 16 + s.Foreground);
  s.CurrentCharacter = 0;
  s.DrawStyle = DrawStyle::None;
  s.HintLine = kPenUpHint;
  s.PositionField = Text(5, ' ');
  s.SingleCorner = false;
  s.Selection = Selection{};
  s.Quit = false;
  s.Ice = false;
}

// The editor's options beside the screen forms': they choose the start mode.
constexpr std::string_view kStartModeOptions[] = {"/A", "/N", "/ICE"};

// File name and options from the arguments of a non-empty command line. The
// name keeps the case it was typed in; words that are not options are one
// name, joined by blanks as the DOS tail held them.
void ReadArguments(EditorState& s, const std::vector<Text>& arguments) {
  Text name;
  Text options;
  for (const Text& argument : arguments) {
    const ArgumentParts parts = SplitArgument(argument, kStartModeOptions);
    if (!parts.Name.empty()) name += (name.empty() ? "" : " ") + parts.Name;
    options += parts.Options;
  }
  const std::size_t start = name.find_first_not_of(" \t");
  s.FileName = BlockFileName(TrimRight(start == Text::npos ? Text() : name.substr(start)));

  if (Contains(options, "/A")) s.StartMode = StartMode::ImportAscii;
  if (Contains(options, "/N")) s.StartMode = StartMode::ImportAnsi;
  if (Contains(options, "/ICE")) s.Ice = true;

  if (const ScreenForm* form = FormInOptions(options)) {
    s.Geometry.LineCount = form->Lines;
    s.GraphicsMode = form->Graphics;
    SetScreenForm(*form);
  }
}

void FillPage(EditorState& s) {
  switch (s.StartMode) {
    case StartMode::ImportAscii:
      ImportAscii(s);
      break;
    case StartMode::ImportAnsi:
      ImportAnsi(s);
      break;
    case StartMode::Load: {
      // An art file opens on its canvas; anything else is a block, read
      // as it always was.
      const FileFormat format = s.FileName.empty() ? FileFormat::Block : DetectFileFormat(s.FileName);
      if (IsArtFormat(format)) {
        OpenArtFile(s, format);
      } else {
        LoadBlock(s);
        s.SavedName = s.FileName;
      }
      return;
    }
  }
  // A save with the name offered must not turn the text into a block file.
  s.FileName = WithBlockExtension(s.FileName);
}

}  // namespace

int RefuseForMemory() {
  std::fputs("zentile: not enough memory for the page and the clipboard\n", stderr);
  return 1;
}

std::uint32_t TextChecksum(std::string_view text) { return Checksum(text); }

Text UnscrambleText(std::string_view stored, std::uint32_t checksum) {
  Text plain;
  plain.reserve(stored.size());
  for (char b : stored) plain += static_cast<char>(256 - static_cast<std::uint8_t>(b));
  if (plain.empty() || TextChecksum(plain) != checksum) return {};
  return plain;
}

Text UnscrambleBanner() {
  return UnscrambleText(std::string_view(kBannerStored.data(), kBannerStored.size()), kBannerChecksum);
}

int RunZentile(EditorState& s) {
  // Asked by name, the syntax and the version are answers that a script or a
  // package check reads from a pipe: no terminal, no display check, no clear.
  // The DOS "?" keeps its old way, on a cleared colour screen.
  const InfoRequest info = AskedForInfo(CommandArguments());
  if (info == InfoRequest::Help) {
    for (const char* line : kSyntaxText) PrintLine(line);
    return 0;
  }
  if (info == InfoRequest::Version) {
    PrintLine(Text(kVersionLine));
    return 0;
  }
  ClearPage(s);
  try {
    s.Clipboard.Block.Words.assign(kPageCells + 1, 0);
  } catch (const std::bad_alloc&) {
    return RefuseForMemory();
  }
  s.Clipboard.Width = 0;
  s.Clipboard.Height = 0;

  if (DetectDisplay() != DisplayCode::VgaColour) {
    PrintLine(Text(kDisplayRefused));
    return 1;
  }
  // The line-drawing tables are constants of the program; nothing to set up.
  ClearScreen();
  SetFirstValues(s);

  if (Contains(CommandLine(), "?")) {
    for (const char* line : kSyntaxText) PrintLine(line);
    return 0;
  }
  if (!CommandLine().empty()) ReadArguments(s, CommandArguments());

  s.LastRow = StatusRow(s.Geometry) - 1;
  HideCursor();

  FillPage(s);
  LoadCharacterSets(s);
  SaveBottomRow(s);
  s.StartPage = s.Page;
  SetIceDisplay(s.Ice);
  if (IsCanvas(s.Geometry)) DrawView(s);
  InstallRecovery(s);

  EditingLoop(s);
  // The user chose to quit: a hangup from here on has nothing to rescue.
  SetHangupHandler(nullptr, nullptr);
  SetCrashHandler(nullptr, nullptr);

  ResetTextMode();
  SetTextLines(25);
  SetIceDisplay(false);
  PrintAtDirect(UnscrambleBanner(), 1, 1, kAttrNormal);
  ShowCursor();
  if (!s.ExitLine.empty()) WriteStream(OutputStream::Stderr, s.ExitLine + "\n");
  if (!s.SetsError.empty()) WriteStream(OutputStream::Stderr, s.SetsError);
  return 0;
}
