// The headless back-end: the virtual display with a scripted keyboard, for
// running whole programs in-process in tests.
#include <cstdio>
#include <cstdlib>
#include <deque>

#include "console/headless.h"

namespace {

enum class StepKind { Key, TypeAhead, Probe, Hangup };

struct Step {
  StepKind Kind;
  InputEvent Event;
  std::function<void()> Probe;
};

// A script that runs dry must never hang a test: the keys below leave any
// dialogue and quit the editor; if even they do not end it, give up loudly.
constexpr KeyCode kDrainKeys[] = {kKeyEsc, kKeyF10, 'y'};
constexpr int kDrainLimit = 300;

int gDisplayCode = 7;
std::deque<Step> gScript;
std::string gStdout;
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
      return InputEvent{InputKind::Key, kDrainKeys[gDrained++ % 3], {}, {}};
    }
    Step step = std::move(gScript.front());
    gScript.pop_front();
    switch (step.Kind) {
      case StepKind::Key:
        return step.Event;
      case StepKind::TypeAhead:
        break;  // already waiting when the read began: discarded
      case StepKind::Probe:
        step.Probe();
        break;
      case StepKind::Hangup:
        gHangupLine = RunHangupHandler();
        break;
    }
  }
}

DisplayCode HeadlessDetect() { return static_cast<DisplayCode>(gDisplayCode); }
void Nothing() {}
void HeadlessBell() { ++gBeeps; }
void HeadlessWrite(const char* bytes, std::size_t count) { gStdout.append(bytes, count); }
void HeadlessEnd(int code) { gExitCode = code; }

}  // namespace

void InstallHeadless(int displayCode) {
  gDisplayCode = displayCode;
  gScript.clear();
  gStdout.clear();
  gBeeps = 0;
  gExitCode = -1;
  gExhausted = false;
  gDrained = 0;
  gHangupLine.clear();
  InstallBackEnd(ConsoleBackEnd{HeadlessDetect, HeadlessReadInput, Nothing, Nothing, HeadlessBell,
                                HeadlessWrite, HeadlessEnd});
}

void HeadlessPushKey(KeyCode key) { HeadlessPushEvent(InputEvent{InputKind::Key, key, {}, {}}); }
void HeadlessPushEvent(const InputEvent& event) { gScript.push_back(Step{StepKind::Key, event, {}}); }
void HeadlessPushTypeAhead(KeyCode key) {
  gScript.push_back(Step{StepKind::TypeAhead, InputEvent{InputKind::Key, key, {}, {}}, {}});
}
void HeadlessPushProbe(std::function<void()> probe) {
  gScript.push_back(Step{StepKind::Probe, {}, std::move(probe)});
}
void HeadlessPushHangup() { gScript.push_back(Step{StepKind::Hangup, {}, {}}); }

const std::string& HeadlessStdout() { return gStdout; }
int HeadlessBeeps() { return gBeeps; }
int HeadlessExitCode() { return gExitCode; }
bool HeadlessScriptExhausted() { return gExhausted; }
const Text& HeadlessHangupLine() { return gHangupLine; }
