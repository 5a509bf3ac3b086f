// Helpers for running the programs in-process on the headless console.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "console/console.h"
#include "editor/editor.h"

// Installs the headless console, queues the keys and runs the editor with the
// command tail. The state is returned for inspection after the run.
std::unique_ptr<EditorState> RunEditorKeys(const std::string& tail, std::initializer_list<KeyCode> keys,
                                           int displayCode = 7);

// The characters of row `row`, columns first..last, as the screen shows them.
std::string ScreenRowText(int row, int first = 1, int last = 80);

// Keys for typing a text.
void PushText(const std::string& text);

// A fresh temporary directory that becomes the current directory until the
// object is destroyed.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
  std::string previous_;
};
