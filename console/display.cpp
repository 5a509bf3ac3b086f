// The virtual display and the screen and keyboard operations. The programs
// change only this display; the installed back-end presents it.
#include <algorithm>
#include <csignal>

#include "console/backend.h"
#include "console/ansi.h"

namespace {

constexpr Cell kBlankCell = MakeCell(' ', kAttrNormal);

constinit VirtualDisplay gDisplay;
// How many cells of each memory, from the first, a write may have changed
// since it was last wiped: all beyond are blank (text) or colour 0
// (graphics). A wipe stops there, and so a start touches no page of either
// memory that nothing is drawn on.
int gTextReach = 0;
int gGraphicsReach = 0;
ConsoleBackEnd gBackEnd{};
bool gInstalled = false;
Text gCommandTail;
std::vector<Text> gCommandArguments;
HangupHandler gHangupHandler = nullptr;
void* gHangupContext = nullptr;
volatile sig_atomic_t gHangupArmed = 0;  // a handler is set: what signal handlers may read
// Read by the crash signal handlers.
CrashHandler volatile gCrashHandler = nullptr;
void* volatile gCrashContext = nullptr;

// Before main installs a back-end there is no device: every operation acts
// on the virtual display alone, and a wait for a key ends at once with Esc.
DisplayCode NoDisplay() { return DisplayCode::NotAsked; }
InputEvent NoInput() { return InputEvent{InputKind::Key, kKeyEsc, {}, {}}; }
void NoDevice() {}
void NoBytes(const char*, std::size_t) {}
void NoEnd(int) {}
bool NoStream(OutputStream, const char*, std::size_t) { return false; }
bool NoTerminal() { return false; }
constexpr ConsoleBackEnd kNoBackEnd{NoDisplay, NoInput, NoDevice, NoDevice, NoDevice, NoBytes, NoEnd, NoStream,
                                    NoTerminal};

ConsoleBackEnd& BackEnd() {
  if (!gInstalled) gBackEnd = kNoBackEnd;
  return gBackEnd;
}

void BlankText(int rows) {
  const int cells = std::clamp(rows * kColumns, 0, kTextMemoryCells);
  std::fill_n(gDisplay.TextMemory.begin(), std::min(cells, gTextReach), kBlankCell);
  if (gTextReach <= cells) gTextReach = 0;
}

void WipeText() {
  std::fill_n(gDisplay.TextMemory.begin(), gTextReach, kBlankCell);
  gTextReach = 0;
}

void WipeGraphics() {
  std::fill_n(gDisplay.Graphics.begin(), gGraphicsReach, GraphicsCell{});
  gGraphicsReach = 0;
}

void ForgetWritten() {
  if (gDisplay.Written.any()) gDisplay.Written.reset();
}

void SetMode(int mode, int textLines, int characterHeight) {
  gDisplay.Mode = mode;
  gDisplay.TextLines = textLines;
  gDisplay.CharacterHeight = characterHeight;
  gDisplay.CursorRow = 1;
  gDisplay.CursorColumn = 1;
  // A mode set clears all of the text memory, and the graphics planes to colour 0.
  WipeText();
  WipeGraphics();
  ForgetWritten();
  AnsiReset();
  BackEnd().Cleared();
}

// A write to the memory of the form not on show changes nothing the screen
// shows, so it marks no cell as written.
void PutText(int index, std::uint8_t character, Attribute attribute) {
  if (index < 0 || index >= kTextMemoryCells) return;
  gDisplay.TextMemory[index] = MakeCell(character, attribute);
  gTextReach = std::max(gTextReach, index + 1);
  if (!ScreenIsGraphics()) gDisplay.Written.set(index);
}

// Cells at or beyond the last pixel row of the form are not on the screen.
void PutGraphics(int index, std::uint8_t character, int foreground, int background) {
  if (index < 0 || index >= ScreenRows() * kColumns || index >= kPageCells) return;
  gDisplay.Graphics[index] = GraphicsCell{character, static_cast<std::uint8_t>(foreground & 15),
                                          static_cast<std::uint8_t>(background & 15)};
  gGraphicsReach = std::max(gGraphicsReach, index + 1);
  if (ScreenIsGraphics()) gDisplay.Written.set(index);
}

}  // namespace

void InstallBackEnd(const ConsoleBackEnd& backEnd) {
  gBackEnd = backEnd;
  gInstalled = true;
  // The memories only as far as writes reached: a fresh VirtualDisplay
  // copied in would write every page of both.
  static_cast<DisplayState&>(gDisplay) = DisplayState{};
  WipeText();
  WipeGraphics();
  ForgetWritten();
  gHangupHandler = nullptr;
  gHangupContext = nullptr;
  gHangupArmed = 0;
  gCrashHandler = nullptr;
  gCrashContext = nullptr;
  AnsiReset();
}

const VirtualDisplay& Screen() { return gDisplay; }

Cell TextMemoryCell(int index) {
  return index >= 0 && index < kTextMemoryCells ? gDisplay.TextMemory[index] : Cell{};
}
VirtualDisplay& MutableScreen() { return gDisplay; }

// Splits the two modes in use: 03h is text, 12h (18) is graphics.
bool ScreenIsGraphics() { return gDisplay.Mode > 7; }

int ScreenRows() {
  return ScreenIsGraphics() ? 480 / gDisplay.CharacterHeight : gDisplay.TextLines;
}

ShownCell ShownCellAt(int row, int column) {
  ShownCell shown;
  if (row < 1 || column < 1 || column > kColumns || row > ScreenRows()) return shown;
  const int index = (row - 1) * kColumns + column - 1;
  if (ScreenIsGraphics()) {
    const GraphicsCell& cell = gDisplay.Graphics[index];
    shown.Character = cell.Character;
    shown.Foreground = cell.Foreground;
    shown.Background = cell.Background;
  } else {
    const Cell cell = gDisplay.TextMemory[index];
    const Attribute attribute = CellAttribute(cell);
    shown.Character = CellCharacter(cell);
    shown.Foreground = attribute & 15;
    shown.Background = (attribute >> 4) & (gDisplay.Ice ? 15 : 7);
    shown.Blink = !gDisplay.Ice && (attribute & 0x80) != 0;
  }
  return shown;
}

// The answer is kept after the first call. NotAsked is not a final answer, so the back-end is
// asked again as long as it gives that.
DisplayCode DetectDisplay() {
  if (gDisplay.DisplayCode == DisplayCode::NotAsked) gDisplay.DisplayCode = BackEnd().Detect();
  return gDisplay.DisplayCode;
}

void SetTextLines(int lines) {
  const ScreenForm* form = FindForm(lines, false);
  if (form == nullptr) return;
  const DisplayCode code = DetectDisplay();
  // 25 lines work on every display, 43 need EGA colour or VGA, any other count needs VGA. A
  // refused call leaves mode and contents untouched, and the caller gets no sign of it.
  const bool allowed = lines == 25 || IsVga(code) || (lines == 43 && code == DisplayCode::EgaColour);
  if (!allowed) return;
  SetMode(kModeColourText, lines, form->CharacterHeight);
}

void SetGraphicsLines(int lines) {
  const ScreenForm* form = FindForm(lines, true);
  if (form == nullptr) return;
  if (!IsVga(DetectDisplay())) return;
  // TextLines is passed through unchanged, as it plays no part in the graphics row count.
  SetMode(kModeVgaGraphics, gDisplay.TextLines, form->CharacterHeight);
}

void SetScreenForm(const ScreenForm& form) {
  if (form.Graphics) {
    SetGraphicsLines(form.Lines);
  } else {
    SetTextLines(form.Lines);
  }
}

// Asks nothing of the display, so unlike SetTextLines it cannot be refused.
void ResetTextMode() {
  const ScreenForm& form = FormOf(ScreenMode::Text25);
  SetMode(kModeColourText, form.Lines, form.CharacterHeight);
}

void PrintAt(const Text& text, int row, int column, Attribute attribute) {
  // Cuts the text at the right edge: five characters at column 78 leave 80 - 78 + 1 = 3. A column
  // past 80 gives zero or less and prints nothing.
  const int count = std::min(static_cast<int>(text.size()), kColumns - column + 1);
  if (count <= 0 || column < 1) return;
  const int start = (row - 1) * kColumns + column - 1;
  for (int i = 0; i < count; ++i) {
    const auto character = static_cast<std::uint8_t>(text[i]);
    if (ScreenIsGraphics()) {
      // All four high bits become the background here, with no blink: 9Eh gives background 9,
      // where the text form shows 1.
      if (row >= 1) PutGraphics(start + i, character, attribute & 15, attribute >> 4);
    } else {
      PutText(start + i, character, attribute);
    }
  }
}

// Writes text memory even while graphics show, and does not cut at the right edge: four characters
// at row 1, column 79 end in columns 1 and 2 of row 2.
void PrintAtDirect(const Text& text, int row, int column, Attribute attribute) {
  const int start = (row - 1) * kColumns + column - 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    PutText(start + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), attribute);
}

// The counterpart for the graphics cells: it also runs on into the next row, but PutGraphics drops
// what lies below the last row.
void PrintAtGraphics(int row, int column, const Text& text, int foreground, int background) {
  const int start = (row - 1) * kColumns + column - 1;
  for (std::size_t i = 0; i < text.size(); ++i)
    PutGraphics(start + static_cast<int>(i), static_cast<std::uint8_t>(text[i]), foreground, background);
}

InputEvent ReadInput() { return BackEnd().ReadInput(); }

// Input events of other kinds are taken and lost here; a caller that wants them uses ReadInput.
KeyCode ReadKey() {
  for (;;) {
    const InputEvent event = BackEnd().ReadInput();
    if (event.Kind == InputKind::Key) return event.Key;
  }
}

void HideCursor() { gDisplay.CursorHidden = true; }
void ShowCursor() { gDisplay.CursorHidden = false; }

void ClearScreen() {
  if (ScreenIsGraphics()) {
    WipeGraphics();
  } else {
    BlankText(gDisplay.TextLines);
  }
  ForgetWritten();
  gDisplay.CursorRow = 1;
  gDisplay.CursorColumn = 1;
  BackEnd().Cleared();
}

void Beep() { BackEnd().Bell(); }

// Goes to stdout and leaves the virtual display alone; ConsoleWrite does the reverse.
void PrintLine(const Text& text) {
  const Text line = text + "\r\n";
  BackEnd().WriteStdout(line.data(), line.size());
}

bool WriteStream(OutputStream stream, const Text& bytes) {
  // A back-end may leave this entry null, which counts as a failed write.
  if (BackEnd().WriteStream == nullptr) return false;
  return BackEnd().WriteStream(stream, bytes.data(), bytes.size());
}

bool StdoutIsTerminal() { return BackEnd().StdoutIsTerminal != nullptr && BackEnd().StdoutIsTerminal(); }

void ConsoleWrite(const Text& text) {
  AnsiWrite(gDisplay, text);
  // The interpreter writes anywhere on the text lines it was given.
  gTextReach = std::max(gTextReach, std::clamp(gDisplay.TextLines, 1, kTextMemoryCells / kColumns) * kColumns);
}

void SetCommandTail(const Text& tail) {
  gCommandTail = tail;
  gCommandArguments.clear();
  std::size_t at = 0;
  while ((at = tail.find_first_not_of(' ', at)) != Text::npos) {
    // The last word has no blank after it, so the npos that find returns is cut to the length.
    const std::size_t end = std::min(tail.find(' ', at), tail.size());
    gCommandArguments.push_back(tail.substr(at, end - at));
    at = end;
  }
}

// Keeps each argument whole: "a b" and "c" give the tail "a b c" but two arguments, where the
// other overload would split it into three.
void SetCommandTail(int argc, const char* const* argv) {
  Text tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  gCommandTail = tail;
  // With argc 0 both ends are argv itself, an empty range; starting at argv + 1 would put the
  // start past the end.
  gCommandArguments.assign(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
}

const std::vector<Text>& CommandArguments() { return gCommandArguments; }

Text CommandLine() {
  const std::size_t start = gCommandTail.find_first_not_of(" \t");
  return start == Text::npos ? Text() : gCommandTail.substr(start);
}

// Keeps the low eight bits, as a process exit status does: -1 becomes 255, 256 becomes 0.
void EndProgram(int code) { BackEnd().End(code & 0xFF); }

// The area is stretched to hold the focus: row 10 with top 12 gives FocusTop 10. So the focus
// always lies within its area.
void SetFocusArea(int row, int column, int top, int left, int bottom, int right) {
  gDisplay.FocusRow = row;
  gDisplay.FocusColumn = column;
  gDisplay.FocusTop = std::min(top, row);
  gDisplay.FocusLeft = std::min(left, column);
  gDisplay.FocusBottom = std::max(bottom, row);
  gDisplay.FocusRight = std::max(right, column);
  gDisplay.FocusOnPage = false;
}

void SetFocus(int row, int column) { SetFocusArea(row, column, row, column, row, column); }

void SetPageFocus(int row, int column) {
  SetFocus(row, column);
  // Must follow SetFocus, which clears this flag through SetFocusArea.
  gDisplay.FocusOnPage = true;
}

void SetTitle(const Text& title) { gDisplay.Title = title; }

void SetIceDisplay(bool ice) { gDisplay.Ice = ice; }

// Only the context pointer is stored, so what it points to must live until the handler is replaced
// or cleared with null.
void SetHangupHandler(HangupHandler handler, void* context) {
  gHangupHandler = handler;
  gHangupContext = context;
  gHangupArmed = handler != nullptr;
}

bool HangupHandlerSet() { return gHangupArmed != 0; }

// The handler stays set afterwards, so a second call runs it again.
Text RunHangupHandler() { return gHangupHandler ? gHangupHandler(gHangupContext) : Text(); }

void SetCrashHandler(CrashHandler handler, void* context) {
  gCrashHandler = nullptr;  // never the new handler with the old context
  gCrashContext = context;
  gCrashHandler = handler;
}

const char* RunCrashHandler() {
  const CrashHandler handler = gCrashHandler;
  return handler != nullptr ? handler(gCrashContext) : nullptr;
}
