/*
 * Helpers that start, steer and end an editor session and inspect what it leaves behind. Callers
 * wait for a first frame, send keys, and compare the status line's hints and position field with
 * what they expect. The waits report failure through their result, so the calling test has to
 * check it.
 */
#include "pty/support/editor_session.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "pty/support/xterm_keys.h"

namespace {

const char kKeyHints[] = "F1-Help F2-Color";  // from column 3 of the status line

}  // namespace

PtySession::Options OptionsIn(const ScratchDir& dir, int rows, int columns) {
  PtySession::Options options;
  options.Rows = rows;
  options.Columns = columns;
  options.WorkDir = dir.Path();
  return options;
}

bool StatusLineShown(PtySession& editor, int row, int timeoutMs) {
  return editor.WaitForText(row, 3, kKeyHints, timeoutMs);
}

bool FirstFrameShown(PtySession& editor, int timeoutMs) {
  const int row = editor.Rows();
  const std::string field = PositionField(1, 1);
  return editor.WaitFor(
      [&] {
        // All three must hold in the same look at the screen, so a half-drawn status line or a
        // still visible terminal cursor does not count.
        return editor.RowTextFrom(row, 3).starts_with(kKeyHints) && editor.RowTextFrom(row, 76).starts_with(field) &&
               !editor.CursorVisible();
      },
      timeoutMs);
}

std::string PositionField(int row, int column) {
  std::string field = std::to_string(row) + "," + std::to_string(column);
  // The blanks fill columns 76 to 80. Without them 2,1 would also match the start of 2,10.
  if (field.size() < 5) field.resize(5, ' ');
  return field;
}

bool PositionShown(PtySession& editor, const std::string& field, int timeoutMs) {
  std::string padded = field;
  if (padded.size() < 5) padded.resize(5, ' ');
  return editor.WaitForText(editor.Rows(), 76, padded, timeoutMs);
}

bool PositionShown(PtySession& editor, int row, int column, int timeoutMs) {
  return PositionShown(editor, PositionField(row, column), timeoutMs);
}

bool QuitEditor(PtySession& editor, int timeoutMs) {
  // Through Press: an F10 sent while the editor still takes input that
  // arrived with the last key (a mouse release) would be typed ahead.
  Press(editor, xterm::kF10);
  if (!editor.WaitForText(editor.Rows(), 1, "QUIT: (Y/N) ?", timeoutMs)) return false;
  editor.Type("y");
  return editor.WaitExit(timeoutMs) == 0;
}

// Waits for some new output, not for the key's effect. Both results are dropped, so a key that
// draws nothing costs up to three seconds and goes unreported.
void Press(PtySession& editor, const std::string& key, int times) {
  for (int i = 0; i < times; ++i) {
    editor.WaitQuiet(60, 3000);
    // Taken before the key is sent, so that its answer is what makes the output longer.
    const std::size_t before = editor.RawOutput().size();
    editor.Type(key);
    editor.WaitFor([&] { return editor.RawOutput().size() > before; }, 3000);
  }
}

void TypeText(PtySession& editor, const std::string& text) {
  for (char c : text) Press(editor, std::string(1, c));
}

bool ModeLeftSet(const std::string& raw, int mode) {
  const std::string number = "\033[?" + std::to_string(mode);
  const std::size_t set = raw.rfind(number + "h");
  const std::size_t reset = raw.rfind(number + "l");
  // The later of the last set and last reset wins; a mode that was never set gives false.
  return set != std::string::npos && (reset == std::string::npos || reset < set);
}

std::optional<std::string> Shell(const std::string& command) {
  FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
  if (pipe == nullptr) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  // Success with no output gives an empty string, while a non-zero status gives nullopt and
  // discards what was read.
  return pclose(pipe) == 0 ? std::optional(out) : std::nullopt;
}

bool Eventually(const std::function<bool()>& ready, int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!ready()) {
    // Checked only after a failed try, so the condition is tested at least once even with a
    // timeout of 0.
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}
