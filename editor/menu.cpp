// The bottom-line menus. Each is one table of labels and keys: the table
// makes the prompt's text, says which key a click on a label is, and runs
// the item of the key that answered it. The labels are never read back out
// of the text.
#include "editor/editor.h"

namespace {

// The columns (from 1) of each labelled item, in the prompt's order; false
// when the item has no label.
bool LabelColumns(const Menu& menu, std::size_t item, int& first, int& last) {
  std::size_t at = menu.Lead.size();
  bool before = false;  // a label stands before this one
  for (std::size_t i = 0; i < menu.Items.size(); ++i) {
    const std::string_view label = menu.Items[i].Label;
    if (label.empty()) {
      if (i == item) return false;
      continue;
    }
    if (before) at += menu.Separator.size();
    if (i == item) {
      first = static_cast<int>(at) + 1;
      last = static_cast<int>(at + label.size());
      return true;
    }
    at += label.size();
    before = true;
  }
  return false;
}

}  // namespace

bool IsLeftPress(const MouseReport& m) {
  return m.Action == MouseAction::Press && m.Button == MouseButton::Left && !m.Shift;
}

Text MenuPrompt(const Menu& menu) {
  Text prompt(menu.Lead);
  bool before = false;
  for (const MenuItem& item : menu.Items) {
    if (item.Label.empty()) continue;
    if (before) prompt += menu.Separator;
    prompt += item.Label;
    before = true;
  }
  prompt += menu.Trail;
  return prompt;
}

KeyCode MenuKeyAt(const Menu& menu, int column) {
  for (std::size_t i = 0; i < menu.Items.size(); ++i) {
    int first = 0;
    int last = 0;
    if (LabelColumns(menu, i, first, last) && column >= first && column <= last) return menu.Items[i].Key;
  }
  return 0;
}

const MenuItem* MenuItemOfKey(const Menu& menu, KeyCode key) {
  for (const MenuItem& item : menu.Items)
    if (item.Key == key) return &item;
  return nullptr;
}

KeyCode ReadMenuKey(const EditorState& s, const Menu& menu) {
  for (;;) {
    const InputEvent event = ReadInput();
    if (event.Kind == InputKind::Key) return event.Key;
    if (event.Kind != InputKind::Mouse || !IsLeftPress(event.Mouse) || event.Mouse.Row != StatusRow(s.Geometry)) continue;
    const KeyCode key = MenuKeyAt(menu, event.Mouse.Column);
    if (key != 0) return key;
  }
}

KeyCode RunMenu(EditorState& s, const Menu& menu) {
  const Text prompt = MenuPrompt(menu);
  PrintAt(prompt, StatusRow(s.Geometry), 1, kAttrPrompt);
  if (menu.AnswerAtEnd) {
    FocusOnBottomLine(s, prompt);
  } else {
    FocusOnPromptStart(s, prompt);
  }
  const KeyCode key = ReadMenuKey(s, menu);
  const MenuItem* item = MenuItemOfKey(menu, key);
  if (item != nullptr && item->Run != nullptr) item->Run(s);
  return key;
}
