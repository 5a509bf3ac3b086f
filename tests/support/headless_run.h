// Helpers for running the programs in-process on the headless console.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "console/headless.h"
#include "editor/editor.h"
#include "support/scratch_dir.h"

// Installs the headless console, queues the keys and runs the editor with the
// command tail. The state is returned for inspection after the run.
std::unique_ptr<EditorState> RunEditorKeys(const std::string& tail, std::initializer_list<KeyCode> keys,
                                           int displayCode = 7);

// The same, with the keys queued by `script`.
std::unique_ptr<EditorState> RunEditorScript(const std::function<void()>& script, const std::string& tail);

// Hides the status line and gives the page's bottom row letters in the
// attribute, drawn on the screen; returns that row as the screen shows it.
std::string HideStatusOverLetteredBottomRow(EditorState& s, Attribute attribute);

// The characters of row `row`, columns first..last, as the screen shows them.
std::string ScreenRowText(int row, int first = 1, int last = 80);

// What one run of the viewer gave.
struct ViewerRun {
  int ExitCode = -1;
  std::string Stdout;
  std::string Stderr;
};
// The viewer with these arguments, one by one as a shell hands them over, on
// a fresh headless console.
ViewerRun RunViewer(const std::vector<std::string>& arguments, int displayCode = 7, bool stdoutTerminal = false);

// The program's arguments as a shell passes them, one word each; the tail is
// those words joined by blanks.
void SetArguments(const std::vector<std::string>& arguments);

// A page cell that differs from its neighbours and is never empty.
Cell DistinctCell(int row, int column);
// A block file of 80 x 25 such cells, with cell (1,1) given `corner`.
std::string DistinctPageFile(Cell corner = DistinctCell(1, 1));

// Keys for typing a text.
void PushText(const std::string& text);
void PushKeys(std::initializer_list<KeyCode> keys);
void PushRepeat(KeyCode key, int times);
// Moves the cursor from anywhere to (row, column), in the loop or a selection.
void PushGoto(int row, int column);
// A mouse report at a screen cell, as the front maps it.
void PushMouse(MouseAction action, MouseButton button, int row, int column);
// A left click: press and release on one cell.
void PushClick(int row, int column);

// A ScratchDir that is also the current directory until the object is
// destroyed, for programs run in-process.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return directory_.Path(); }
  std::string Write(const std::string& name, const std::string& bytes) const { return directory_.Write(name, bytes); }
  std::string Read(const std::string& name) const { return directory_.Read(name); }

 private:
  ScratchDir directory_;
  std::string previous_;
};
