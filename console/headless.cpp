// The headless back-end: the virtual display with a scripted keyboard, for
// running whole programs in-process in tests.
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/headless.h"

namespace {

// Tests queue steps at the back of one script, and each read takes them from the front until one
// yields an event. Probe, hangup and type-ahead steps yield none, so one read may run through
// several. What the program writes, its bells and its exit code gather in the globals below until
// the next install resets them.
enum class StepKind { Key, Made, TypeAhead, Probe, Hangup };

struct Step {
  StepKind Kind;
  InputEvent Event;
  std::function<void()> Probe;
  std::function<InputEvent()> Make;
};

// A script that runs dry must never hang a test: the keys below leave any
// dialogue and quit the editor; if even they do not end it, give up loudly.
constexpr KeyCode kDrainKeys[] = {kKeyEsc, kKeyF10, 'y'};
// Counted in keys, not rounds: 300 is 100 passes over the three drain keys, and the read after
// those aborts.
constexpr int kDrainLimit = 300;

int gDisplayCode = 7;
std::deque<Step> gScript;
std::string gStdout;
std::string gStderr;
bool gStdoutTerminal = false;
int gBeeps = 0;
int gExitCode = -1;
bool gExhausted = false;
int gDrained = 0;
Text gHangupLine;

InputEvent HeadlessReadInput() {
  for (;;) {
    if (gScript.empty()) {
      gExhausted = true;
      if (gDrained >= kDrainLimit) {
        std::fprintf(stderr, "headless console: key script ran dry and the program did not end\n");
        std::abort();
      }
      // The count picks the key, so reads 0, 1, 2, 3 give Esc, F10, y, Esc; the 3 must match the
      // length of kDrainKeys.
      return InputEvent{InputKind::Key, kDrainKeys[gDrained++ % 3], {}, {}};
    }
    // The step leaves the queue before it runs, so a probe or maker may push further steps or
    // clear the script without destroying the function being called.
    Step step = std::move(gScript.front());
    gScript.pop_front();
    switch (step.Kind) {
      case StepKind::Key:
        return step.Event;
      case StepKind::Made:
        return step.Make();
      case StepKind::TypeAhead:
        break;  // already waiting when the read began: discarded
      case StepKind::Probe:
        step.Probe();
        break;
      case StepKind::Hangup:
        // Empty when no handler is set; a later hangup replaces the line.
        gHangupLine = RunHangupHandler();
        break;
    }
  }
}

DisplayCode HeadlessDetect() { return static_cast<DisplayCode>(gDisplayCode); }
void Nothing() {}
void HeadlessBell() { ++gBeeps; }
void HeadlessWrite(const char* bytes, std::size_t count) { gStdout.append(bytes, count); }
// Returns to the caller, unlike a real exit. EndProgram masks codes to 0-255, so -1 can only mean
// that none was given.
void HeadlessEnd(int code) { gExitCode = code; }
bool HeadlessStream(OutputStream stream, const char* bytes, std::size_t count) {
  (stream == OutputStream::Stdout ? gStdout : gStderr).append(bytes, count);
  return true;
}
bool HeadlessStdoutTerminal() { return gStdoutTerminal; }

}  // namespace

void InstallHeadless(int displayCode) {
  gDisplayCode = displayCode;
  gScript.clear();
  gStdout.clear();
  gStderr.clear();
  gStdoutTerminal = false;
  gBeeps = 0;
  gExitCode = -1;
  gExhausted = false;
  gDrained = 0;
  gHangupLine.clear();
  // This also resets the display and drops the hangup and crash handlers, so set those after
  // installing.
  InstallBackEnd(ConsoleBackEnd{HeadlessDetect, HeadlessReadInput, Nothing, Nothing, HeadlessBell,
                                HeadlessWrite, HeadlessEnd, HeadlessStream, HeadlessStdoutTerminal});
}

void HeadlessPushKey(KeyCode key) { HeadlessPushEvent(InputEvent{InputKind::Key, key, {}, {}}); }
void HeadlessPushEvent(const InputEvent& event) { gScript.push_back(Step{StepKind::Key, event, {}, {}}); }
void HeadlessPushMade(std::function<InputEvent()> make) {
  gScript.push_back(Step{StepKind::Made, {}, {}, std::move(make)});
}
void HeadlessPushTypeAhead(KeyCode key) {
  gScript.push_back(Step{StepKind::TypeAhead, InputEvent{InputKind::Key, key, {}, {}}, {}, {}});
}
void HeadlessPushProbe(std::function<void()> probe) {
  gScript.push_back(Step{StepKind::Probe, {}, std::move(probe), {}});
}
void HeadlessPushHangup() { gScript.push_back(Step{StepKind::Hangup, {}, {}, {}}); }

// A reference to the live buffer: later output shows through it, and the next install empties it.
const std::string& HeadlessStdout() { return gStdout; }
const std::string& HeadlessStderr() { return gStderr; }
void HeadlessSetStdoutTerminal(bool terminal) { gStdoutTerminal = terminal; }
int HeadlessBeeps() { return gBeeps; }
int HeadlessExitCode() { return gExitCode; }
bool HeadlessScriptExhausted() { return gExhausted; }
const Text& HeadlessHangupLine() { return gHangupLine; }
