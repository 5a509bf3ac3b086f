#include "support/script_feed.h"

#include <algorithm>
#include <cstdint>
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

void PushInput(const std::shared_ptr<ScriptTerminal>& t, const InputEvent& event) {
  HeadlessPushMade([t, event] {
    FollowScreen(*t);
    if (event.Kind != InputKind::Mouse) return event;
    InputEvent mapped = event;
    mapped.Mouse = MouseOnScreen(t->View, TerminalRows(*t), TerminalColumns(*t), ScreenRows(), event.Mouse);
    return mapped;
  });
}

// The bytes sent and not yet decided, and whether the read they arrived in
// already gave the program its input.
struct Pending {
  std::vector<std::uint8_t> Bytes;
  Runaway Rest = Runaway::None;
  bool Delivered = false;
};

// Decodes what the bytes hold whole; with `waited` the lone-Esc wait ran out,
// so what is left is decided as it stands.
void Decide(const std::shared_ptr<ScriptTerminal>& t, Pending& pending, bool waited) {
  std::size_t at = 0;
  const std::uint8_t* bytes = pending.Bytes.data();
  const std::size_t count = pending.Bytes.size();
  while (at < count) {
    if (pending.Rest != Runaway::None) {
      at += SkipRunaway(pending.Rest, bytes + at, count - at);
      continue;
    }
    DecodedKey key = DecodeKey(bytes + at, count - at, false);
    if (key.Result == DecodeResult::NeedMore) {
      if (!waited) break;
      // A key still arriving when the program next reads is typed ahead too,
      // and lost; a paste cut short is still what was pasted.
      if (pending.Delivered && !StartsPaste(bytes + at, count - at)) {
        at = count;
        break;
      }
      key = DecodeKey(bytes + at, count - at, true);
    }
    at += std::max<std::size_t>(key.Length, 1);
    if (key.Result != DecodeResult::Consumed) continue;
    pending.Rest = key.Rest;
    InputEvent event;
    event.Kind = key.Kind;
    if (key.Kind == InputKind::Mouse) {
      event.Mouse = key.Mouse;
    } else if (key.Kind == InputKind::Paste) {
      if (key.Pasted.empty()) continue;
      event.Pasted = key.Pasted;
    } else {
      if (key.Key == 0) continue;
      event.Key = key.Key;
      // Keys typed while the program is busy with the first are not seen.
      if (pending.Delivered) {
        HeadlessPushTypeAhead(key.Key);
        continue;
      }
    }
    PushInput(t, event);
    pending.Delivered = true;
  }
  pending.Bytes.erase(pending.Bytes.begin(), pending.Bytes.begin() + static_cast<std::ptrdiff_t>(std::min(at, count)));
}

}  // namespace

void QueueScript(const std::vector<ScriptStep>& steps) {
  auto terminal = std::make_shared<ScriptTerminal>();
  Pending pending;
  for (const ScriptStep& step : steps) {
    if (step.Kind == ScriptStepKind::Bytes) {
      // A new read: the program waits for it.
      pending.Delivered = false;
      pending.Bytes.insert(pending.Bytes.end(), step.Bytes.begin(), step.Bytes.end());
      Decide(terminal, pending, false);
      continue;
    }
    // Anything else comes after the wait.
    Decide(terminal, pending, true);
    switch (step.Kind) {
      case ScriptStepKind::Key:
        PushInput(terminal, InputEvent{InputKind::Key, step.Key, {}, {}});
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
      case ScriptStepKind::Bytes:
      case ScriptStepKind::Wait:
        break;
    }
  }
  Decide(terminal, pending, true);
}
