#include "support/script_feed.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "console/headless.h"
#include "console/key_decoder.h"
#include "console/terminal_output.h"

namespace {

// The terminal the script's user looks at.
struct ScriptTerminal {
  int Rows = 0;  // 0: as large as the screen
  int Columns = 0;
  TerminalView View;
};

int TerminalRows(const ScriptTerminal& t) { return t.Rows > 0 ? t.Rows : ScreenRows(); }
int TerminalColumns(const ScriptTerminal& t) { return t.Columns > 0 ? t.Columns : kColumns; }

// As the front does at each present, before the input is read.
void FollowScreen(ScriptTerminal& t) {
  const VirtualDisplay& display = Screen();
  const ViewFocus focus{display.FocusRow,    display.FocusColumn, display.FocusTop,   display.FocusLeft,
                        display.FocusBottom, display.FocusRight,  display.FocusOnPage};
  t.View = FollowFocus(t.View, TerminalRows(t), TerminalColumns(t), ScreenRows(), focus);
}

// The inputs of one read: the front maps its mouse reports when it reads
// them, all through the view of that moment.
struct ReadGroup {
  bool Mapped = false;
  bool Ahead = false;  // read before the frame of the wait: through the view of the frame before
  TerminalView View;
};

void PushInput(const std::shared_ptr<ScriptTerminal>& t, const std::shared_ptr<ReadGroup>& group,
               const InputEvent& event) {
  HeadlessPushMade([t, group, event] {
    if (!group->Mapped && group->Ahead) {
      group->View = t->View;
      group->Mapped = true;
    }
    FollowScreen(*t);
    if (!group->Mapped) {
      group->View = t->View;
      group->Mapped = true;
    }
    if (event.Kind != InputKind::Mouse) return event;
    InputEvent mapped = event;
    mapped.Mouse = MouseOnScreen(group->View, TerminalRows(*t), TerminalColumns(*t), ScreenRows(), event.Mouse);
    return mapped;
  });
}

// What the reader has decided, queued in its order as the inputs of one read.
void QueueDecided(const std::shared_ptr<ScriptTerminal>& t, KeyReader& reader, bool ahead) {
  if (reader.Inputs.empty()) return;
  auto group = std::make_shared<ReadGroup>();
  group->Ahead = ahead;
  for (const ReadInputItem& item : reader.Inputs) PushInput(t, group, item.Event);
  reader.Inputs.clear();
}

// The wait for the rest of the pending bytes ran out: they are decided as
// they stand, kept or dropped as the read they began in was.
void TakePending(const std::shared_ptr<ScriptTerminal>& t, KeyReader& reader) {
  if (reader.Pending.empty()) return;
  const bool ahead = !reader.PendingKept;
  TakePendingAsItStands(reader);
  QueueDecided(t, reader, ahead);
}

void TakeBytes(const std::shared_ptr<ScriptTerminal>& t, KeyReader& reader, const std::string& bytes, bool keepKeys) {
  TakeRead(reader, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), keepKeys);
  QueueDecided(t, reader, !keepKeys);
}

// The program is left in a directory that is then removed: the directory it
// ran in is gone for it, and the files there stay for the case to read.
void LeaveForARemovedDirectory() {
  const std::filesystem::path gone = std::filesystem::current_path() / ".removed-directory";
  std::error_code error;
  std::filesystem::create_directory(gone, error);
  if (!error) std::filesystem::current_path(gone, error);
  if (!error) std::filesystem::remove(gone, error);
  if (error) {
    std::fprintf(stderr, "cwd-removed: %s: %s\n", gone.c_str(), error.message().c_str());
    std::abort();
  }
}

}  // namespace

void QueueScript(const std::vector<ScriptStep>& steps) {
  auto terminal = std::make_shared<ScriptTerminal>();
  // The terminal front's own reader and rule: a read that ends a wait keeps
  // all its keys, one that came while the program was busy drops them.
  KeyReader reader;
  for (const ScriptStep& step : steps) {
    if (step.Kind == ScriptStepKind::BytesAhead) {
      TakeBytes(terminal, reader, step.Bytes, false);
      continue;
    }
    if (step.Kind == ScriptStepKind::Bytes) {
      // The rest of a key typed ahead is waited for only while the front
      // passes over what came ahead; a read that ends a wait comes after.
      if (!reader.PendingKept) TakePending(terminal, reader);
      TakeBytes(terminal, reader, step.Bytes, true);
      continue;
    }
    // Anything else comes after the wait.
    TakePending(terminal, reader);
    switch (step.Kind) {
      case ScriptStepKind::Key:
        PushInput(terminal, std::make_shared<ReadGroup>(), InputEvent{InputKind::Key, step.Key, {}, {}});
        break;
      case ScriptStepKind::Resize:
        HeadlessPushProbe([terminal, step] {
          terminal->Rows = step.Rows;
          terminal->Columns = step.Columns;
        });
        break;
      case ScriptStepKind::Hangup:
        HeadlessPushHangup();
        break;
      case ScriptStepKind::CwdRemoved:
        HeadlessPushProbe(LeaveForARemovedDirectory);
        break;
      case ScriptStepKind::Bytes:
      case ScriptStepKind::BytesAhead:
      case ScriptStepKind::Wait:
        break;
    }
  }
  TakePending(terminal, reader);
}
