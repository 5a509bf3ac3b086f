// Small steps shared by the tests and benchmarks that drive the real
// programs in a pseudo-terminal; all but the first are the editor's.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "pty/support/pty_session.h"
#include "support/scratch_dir.h"

// A terminal of rows x columns whose program starts in the directory.
PtySession::Options OptionsIn(const ScratchDir& dir, int rows = 25, int columns = 80);

// Until the editor's status line shows its key hints on the row, which is
// the terminal's last.
bool StatusLineShown(PtySession& editor, int row = 25, int timeoutMs = 5000);

// Until the editor's first frame has come whole, on a terminal at least 80
// columns wide: the key hints, the position field "1,1" (the last cells
// drawn) and the cursor hidden (the frame's last bytes). A frame may reach
// the terminal in more than one read, so waiting for one part of it says
// nothing of the rest.
bool FirstFrameShown(PtySession& editor, int timeoutMs = 5000);

// The position field as the status line shows it at column 76: "row,column"
// padded to its five columns.
std::string PositionField(int row, int column);
// Until the last row shows that field (padded, so "1,2" is not "1,20").
bool PositionShown(PtySession& editor, const std::string& field, int timeoutMs = 5000);
bool PositionShown(PtySession& editor, int row, int column, int timeoutMs = 5000);

// F10, then Y once the question is on the last row: true when the editor
// asked and then ended with exit code 0.
bool QuitEditor(PtySession& editor, int timeoutMs = 5000);

// One key as the keyboard sends it. The editor drops keys typed ahead of its
// read and writes to the terminal only from that read, once it has thrown
// away what was waiting, so a key is safe to type once the one before has
// brought output; a pause in the output then lets that frame come whole.
void Press(PtySession& editor, const std::string& key, int times = 1);
// Each character of a text as its own key press.
void TypeText(PtySession& editor, const std::string& text);
// Whether the program left the private mode set: its last set comes after
// its last reset.
bool ModeLeftSet(const std::string& raw, int mode);

// Runs a shell command; its output, or nullopt when it failed.
std::optional<std::string> Shell(const std::string& command);
// Until ready() holds, looked at every 20 ms; false on timeout.
bool Eventually(const std::function<bool()>& ready, int timeoutMs = 5000);
