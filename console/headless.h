// The headless back-end: a scripted keyboard for running whole programs
// in-process. Only tests install it.
#pragma once

#include <functional>
#include <string>
#include "console/backend.h"

// Installs a fresh 80 x 25 display with an empty key script.
void InstallHeadless(int displayCode = 7);
// A key pressed while the program waits for one.
void HeadlessPushKey(KeyCode key);
// Any input (a mouse report, pasted text) pressed while the program waits.
void HeadlessPushEvent(const InputEvent& event);
// Input made only when the program reads it, from the screen as it is then
// (a mouse report through the view a terminal would show at that moment).
void HeadlessPushMade(std::function<InputEvent()> make);
// A key already waiting before the next ReadKey starts: it is discarded.
void HeadlessPushTypeAhead(KeyCode key);
// Runs when ReadKey reaches it, with the screen as it is while waiting.
void HeadlessPushProbe(std::function<void()> probe);
// The terminal vanishes here: the hangup handler runs, then the script goes on.
void HeadlessPushHangup();
// Everything the program wrote to stdout, the bells, the exit code (-1 while
// running), and whether ReadKey ran past the end of the script.
const std::string& HeadlessStdout();
// What the program wrote to stderr through WriteStream.
const std::string& HeadlessStderr();
// Whether the program is told that stdout is a terminal (not by default).
void HeadlessSetStdoutTerminal(bool terminal);
int HeadlessBeeps();
int HeadlessExitCode();
bool HeadlessScriptExhausted();
// The last hangup handler's line for stderr.
const Text& HeadlessHangupLine();

