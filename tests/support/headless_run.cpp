/*
 * Runs the editor and the viewer on a headless console and builds the input and page data for such
 * runs. A run installs the console, queues its input where it has some, sets the command tail and
 * only then calls the program. The push helpers only add to the queue, so they belong before the
 * program starts, for instance in the script given to RunEditorScript.
 */
#include "support/headless_run.h"

#include "display/display.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::unique_ptr<EditorState> RunEditorKeys(const std::string& tail, std::initializer_list<KeyCode> keys,
                                           int displayCode) {
  InstallHeadless(displayCode);
  for (KeyCode key : keys) HeadlessPushKey(key);
  SetCommandTail(tail);
  auto state = std::make_unique<EditorState>();
  EndProgram(RunZentile(*state));
  return state;
}

std::unique_ptr<EditorState> RunEditorScript(const std::function<void()>& script, const std::string& tail) {
  InstallHeadless();
  // Runs after the install, so that what it pushes lands in the console this run reads.
  script();
  SetCommandTail(tail);
  auto state = std::make_unique<EditorState>();
  EndProgram(RunZentile(*state));
  return state;
}

std::string HideStatusOverLetteredBottomRow(EditorState& s, Attribute attribute) {
  s.StatusShown = false;
  s.LastRow = s.Geometry.LineCount;
  // The letters shift by one per column: column 1 gets 'b', column 25 'z' and column 26 'a'.
  for (int column = 1; column <= kColumns; ++column)
    SetPageCell(s, s.Geometry.LineCount, column, MakeCell(static_cast<std::uint8_t>('a' + column % 26), attribute));
  RedrawRect(s, s.Geometry.LineCount, 1, s.Geometry.LineCount, kColumns);
  return ScreenRowText(s.Geometry.LineCount);
}

std::string ScreenRowText(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(ShownCellAt(row, column).Character);
  return text;
}

ViewerRun RunViewer(const std::vector<std::string>& arguments, int displayCode, bool stdoutTerminal) {
  InstallHeadless(displayCode);
  HeadlessSetStdoutTerminal(stdoutTerminal);
  // The pointers borrow from `arguments`, which outlives the run.
  std::vector<const char*> argv{"zenview"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  SetCommandTail(static_cast<int>(argv.size()), argv.data());
  const int code = RunZenview();
  return ViewerRun{code, HeadlessStdout(), HeadlessStderr()};
}

void SetArguments(const std::vector<std::string>& arguments) {
  std::vector<const char*> argv = {"program"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  SetCommandTail(static_cast<int>(argv.size()), argv.data());
}

Cell DistinctCell(int row, int column) {
  // Characters stay within 33 to 122 and attributes within 1 to 15, so no cell is empty. Row 1,
  // column 1 gives 33 + 81 = 114 ('r') with attribute 5. Characters repeat only after 90 columns,
  // so none recurs within a row of 80.
  return MakeCell(static_cast<std::uint8_t>(33 + (row * 80 + column) % 90),
                  static_cast<Attribute>(1 + (row * 3 + column) % 15));
}

std::string DistinctPageFile(Cell corner) {
  // Rows come before columns; with 2000 two-byte cells the file is 4002 bytes.
  std::string bytes = {25, 80};
  for (int row = 1; row <= 25; ++row)
    for (int column = 1; column <= 80; ++column) {
      const Cell cell = row == 1 && column == 1 ? corner : DistinctCell(row, column);
      bytes += static_cast<char>(CellCharacter(cell));
      bytes += static_cast<char>(CellAttribute(cell));
    }
  return bytes;
}

void PushText(const std::string& text) {
  // Unsigned, so that bytes from 0x80 up are not sign-extended into other key codes.
  for (unsigned char c : text) HeadlessPushKey(static_cast<KeyCode>(c));
}

void PushKeys(std::initializer_list<KeyCode> keys) {
  for (KeyCode key : keys) HeadlessPushKey(key);
}

void PushRepeat(KeyCode key, int times) {
  for (int i = 0; i < times; ++i) HeadlessPushKey(key);
}

void PushGoto(int row, int column) {
  HeadlessPushKey(kKeyCtrlHome);
  // Counts from row 1, column 1: row 3, column 5 takes two downs and four rights.
  PushRepeat(kKeyDown, row - 1);
  PushRepeat(kKeyRight, column - 1);
}

void PushMouse(MouseAction action, MouseButton button, int row, int column) {
  InputEvent event;
  event.Kind = InputKind::Mouse;
  event.Mouse.Action = action;
  event.Mouse.Button = button;
  event.Mouse.Row = row;
  event.Mouse.Column = column;
  HeadlessPushEvent(event);
}

void PushClick(int row, int column) {
  PushMouse(MouseAction::Press, MouseButton::Left, row, column);
  PushMouse(MouseAction::Release, MouseButton::Left, row, column);
}

TempDir::TempDir() {
  // Saved before the change, as the destructor returns there.
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(directory_.Path());
}

TempDir::~TempDir() {
  std::error_code ignored;
  // Leaves the directory before the members are destroyed; the error code overload keeps a failure
  // from throwing out of the destructor.
  std::filesystem::current_path(previous_, ignored);
}
