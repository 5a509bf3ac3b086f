// The text tool (Alt+T): a line of text in a TheDraw font, chosen from the
// fonts found, shown at the cursor while it is typed and placed as one step.
#include <algorithm>
#include <functional>

#include "editor/editor.h"
#include "formats/formats.h"

namespace {

constexpr Attribute kListAttribute = 0x70;    // black on light grey, as the chart
constexpr Attribute kChosenAttribute = 0x1F;  // white on blue
constexpr Attribute kPreviewBlank = 0x07;
constexpr int kPanelColumns = 48;
constexpr int kEntriesShown = 8;
constexpr int kPreviewRowsMost = 12;
constexpr int kTextMost = 60;

constexpr std::string_view kListPrompt = " ENTER takes the font, F9 a file, ESC aborts    ";  // 48 characters
constexpr std::string_view kPreviewText = "AaBb 123";
constexpr std::string_view kTextLabel = "Text: ";
constexpr std::string_view kFileLabel = "Font file: ";
constexpr std::string_view kNoFontsLabel = "No fonts found.  Font file: ";
constexpr std::size_t kPathMost = 4095;

struct FontList {
  FontLibrary Library;
  int Chosen = 0;  // index into Library.Fonts
  int First = 0;   // the first entry shown
};

// Rows of the list panel: the entries, the preview, the prompt line.
struct PanelRows {
  int Entries, PreviewTop, PreviewRows, Prompt;
};

PanelRows Layout(const EditorState& s, const FontList& list) {
  int tallest = 1;
  for (const FoundFont& found : list.Library.Fonts) tallest = std::max(tallest, FontHeight(found.Font));
  PanelRows rows;
  rows.Entries = std::min<int>(kEntriesShown, static_cast<int>(list.Library.Fonts.size()));
  // The panel stays above the bottom line, whatever the font's height.
  rows.PreviewRows = std::clamp(std::min(tallest, kPreviewRowsMost), 1, std::max(1, StatusRow(s.Geometry) - 3 - rows.Entries));
  rows.PreviewTop = rows.Entries + 1;
  rows.Prompt = rows.PreviewTop + rows.PreviewRows;
  return rows;
}

// " NAME         type    N rows", as wide as the panel.
Text EntryText(const FoundFont& found) {
  const TheDrawFont& font = found.Font;
  Text entry(1, ' ');
  entry += font.Name;
  entry.resize(14, ' ');
  entry += FontTypeName(font.Type);
  entry.resize(22, ' ');
  entry += IntToText(FontHeight(font));
  entry += " rows";
  entry.resize(kPanelColumns, ' ');
  return entry;
}

// Draws the laid-out preview's cells on the screen at (top, left), within
// the rectangle given, its transparent cells as blanks.
void DrawPicture(const Picture& picture, int top, int left, int bottom, int right) {
  for (int r = 0; r < picture.Height && top + r <= bottom; ++r)
    for (int c = 0; c < picture.Width && left + c <= right; ++c) {
      const Cell cell = PictureCell(picture, r, c);
      const Cell shown = cell == 0 ? MakeCell(' ', kPreviewBlank) : cell;
      PrintAt(Text(1, static_cast<char>(CellCharacter(shown))), top + r, left + c, CellAttribute(shown));
    }
}

void DrawList(const EditorState& s, const FontList& list, const PanelRows& rows) {
  for (int i = 0; i < rows.Entries; ++i) {
    const int index = list.First + i;
    PrintAt(EntryText(list.Library.Fonts[static_cast<std::size_t>(index)]), 1 + i, 1,
            index == list.Chosen ? kChosenAttribute : kListAttribute);
  }
  const Text blank(kPanelColumns, ' ');
  for (int r = 0; r < rows.PreviewRows; ++r) PrintAt(blank, rows.PreviewTop + r, 1, kPreviewBlank);
  Picture preview;
  const TheDrawFont& font = list.Library.Fonts[static_cast<std::size_t>(list.Chosen)].Font;
  LayOutFontText(font, Text(kPreviewText), s.CurrentAttribute, kPanelColumns, TextAlign::Left, preview);
  DrawPicture(preview, rows.PreviewTop, 1, rows.PreviewTop + rows.PreviewRows - 1, kPanelColumns);
  PrintAt(Text(kListPrompt), rows.Prompt, 1, kListAttribute);
}

enum class ListAnswer { Taken, Aborted, OtherFile };

// The font list on the screen over the page.
ListAnswer ChooseFont(EditorState& s, FontList& list) {
  const PanelRows rows = Layout(s, list);
  const int count = static_cast<int>(list.Library.Fonts.size());
  ListAnswer answer = ListAnswer::Aborted;
  for (;;) {
    list.First = std::clamp(list.First, std::max(0, list.Chosen - rows.Entries + 1), list.Chosen);
    DrawList(s, list, rows);
    SetFocusArea(1 + list.Chosen - list.First, 1, 1, 1, rows.Prompt, kPanelColumns);
    const InputEvent event = ReadInput();
    KeyCode key = event.Kind == InputKind::Key ? event.Key : 0;
    if (event.Kind == InputKind::Mouse) {
      const MouseReport& m = event.Mouse;
      if (m.Action == MouseAction::WheelUp) key = kKeyUp;
      if (m.Action == MouseAction::WheelDown) key = kKeyDown;
      if (IsLeftPress(m) && m.Column >= 1 && m.Column <= kPanelColumns) {
        const int index = list.First + m.Row - 1;
        if (m.Row >= 1 && m.Row <= rows.Entries) {
          // A click on the chosen font takes it; on another one, chooses it.
          key = index == list.Chosen ? kKeyEnter : 0;
          list.Chosen = index;
        } else if (m.Row == rows.Prompt) {
          key = kKeyEsc;
        }
      }
    }
    if (key == kKeyUp) list.Chosen = (list.Chosen + count - 1) % count;
    if (key == kKeyDown) list.Chosen = (list.Chosen + 1) % count;
    if (key == kKeyHome) list.Chosen = 0;
    if (key == kKeyEnd) list.Chosen = count - 1;
    if (key == kKeyEnter) answer = ListAnswer::Taken;
    if (key == kKeyF9) answer = ListAnswer::OtherFile;
    if (key == kKeyEnter || key == kKeyEsc || key == kKeyF9) break;
  }
  RedrawScreenRect(s, 1, 1, rows.Prompt, kPanelColumns);
  return answer;
}

// A line typed on the bottom line after its label: true on Enter, false on
// Esc. `show` runs before each wait; `other` may take what is no key.
bool EditLine(EditorState& s, const Text& label, Text& text, std::size_t most, const std::function<void()>& show,
              const std::function<void(const InputEvent&)>& other) {
  for (;;) {
    if (show) show();
    BlankBottomLine(s);
    // A long line shows its end, where the typing goes.
    const std::size_t room = static_cast<std::size_t>(std::max(1, s.Geometry.Width - 1)) - label.size();
    const Text shown = text.size() > room ? text.substr(text.size() - room) : text;
    PrintAt(label + shown, StatusRow(s.Geometry), 1, kAttrPrompt);
    FocusOnBottomLine(s, label + shown + " ");
    const InputEvent input = ReadInput();
    if (input.Kind == InputKind::Paste) {
      for (const char byte : input.Pasted)
        if (byte >= 32 && byte <= 126 && text.size() < most) text += byte;
      continue;
    }
    if (input.Kind != InputKind::Key) {
      if (other) other(input);
      continue;
    }
    const KeyCode key = input.Key;
    if (key == kKeyEnter || key == kKeyEsc) return key == kKeyEnter;
    if (key == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key >= 32 && key <= 126 && text.size() < most) {
      text += static_cast<char>(key);
    }
  }
}

// Adds the fonts of a file or folder the user names, the first of them
// chosen; false when none came.
bool AskFontFile(EditorState& s, FontList& list, const Text& label) {
  Text path;
  if (!EditLine(s, label, path, kPathMost, nullptr, nullptr) || path.empty()) return false;
  FontLibrary more;
  AddFonts(path, more);
  if (more.Fonts.empty()) {
    const Text why = (more.Refused.empty() ? path + ": holds no font" : more.Refused.front()) + "  Any key...";
    BlankBottomLine(s);
    PrintAt(why, StatusRow(s.Geometry), 1, kAttrPrompt);
    FocusOnBottomLine(s, why);
    ReadKey();
    return false;
  }
  list.Chosen = static_cast<int>(list.Library.Fonts.size());
  for (FoundFont& found : more.Fonts) list.Library.Fonts.push_back(std::move(found));
  return true;
}

// The text laid out in the font, as the page will take it.
Picture TextPicture(const EditorState& s, const TheDrawFont& font, const Text& text) {
  Picture picture;
  // One line of letters, however long: what passes the page's edge is cut.
  LayOutFontText(font, text, s.CurrentAttribute, 1 << 15, TextAlign::Left, picture);
  return picture;
}

// The part of the picture at the cursor that falls on the page.
Selection Covered(const EditorState& s, const Picture& picture, int lastRow) {
  Selection area;
  area.Row1 = s.CursorRow;
  area.Column1 = s.CursorColumn;
  area.Row2 = std::min(lastRow, s.CursorRow + picture.Height - 1);
  area.Column2 = std::min(s.Geometry.Width, s.CursorColumn + picture.Width - 1);
  return area;
}

void PlaceText(EditorState& s, const Picture& picture) {
  RestoreBottomRow(s);
  const Selection area = Covered(s, picture, PageRows(s.Geometry));
  for (int row = area.Row1; row <= area.Row2; ++row)
    for (int column = area.Column1; column <= area.Column2; ++column) {
      const Cell cell = PictureCell(picture, row - area.Row1, column - area.Column1);
      if (cell != 0) SetPageCell(s, row, column, cell);
    }
  RedrawRect(s, area.Row1, area.Column1, area.Row2, area.Column2);
  SaveBottomRow(s);
}

// The text typed on the bottom line, shown at the cursor as it grows.
void AskText(EditorState& s, const TheDrawFont& font) {
  Text text;
  Selection shown{};  // the preview's rectangle on the screen
  bool showing = false;
  Picture picture;
  const auto hidePreview = [&] {
    if (showing) RedrawRect(s, shown.Row1, shown.Column1, shown.Row2, shown.Column2);
    showing = false;
  };
  const auto showPreview = [&] {
    picture = TextPicture(s, font, text);
    hidePreview();
    // The screen's page has its last row under the prompt: the preview
    // stops above it. A canvas shows what is in view.
    shown = Covered(s, picture, IsCanvas(s.Geometry) ? PageRows(s.Geometry) : StatusRow(s.Geometry) - 1);
    showing = picture.Height > 0 && shown.Row2 >= shown.Row1;
    for (int row = shown.Row1; showing && row <= shown.Row2; ++row)
      for (int column = shown.Column1; column <= shown.Column2; ++column) {
        const Cell cell = PictureCell(picture, row - shown.Row1, column - shown.Column1);
        if (cell != 0) PrintOnPage(s, Text(1, static_cast<char>(CellCharacter(cell))), row, column, CellAttribute(cell));
      }
  };
  // A click on the page moves the text there.
  const auto click = [&](const InputEvent& input) {
    int row = 0, column = 0;
    if (input.Kind == InputKind::Mouse && IsLeftPress(input.Mouse) &&
        CellOfScreen(s, input.Mouse.Row, input.Mouse.Column, row, column) && OnCursorRows(s, row, column)) {
      s.CursorRow = row;
      s.CursorColumn = column;
    }
  };
  const bool entered = EditLine(s, Text(kTextLabel), text, kTextMost, showPreview, click);
  hidePreview();
  if (entered && !text.empty()) PlaceText(s, TextPicture(s, font, text));
}

}  // namespace

void FontTool(EditorState& s) {
  OnBottomLine(s, [](EditorState& st) {
    FontList list;
    list.Library = FindInstalledFonts();
    bool chosen = !list.Library.Fonts.empty() || AskFontFile(st, list, Text(kNoFontsLabel));
    while (chosen) {
      const ListAnswer answer = ChooseFont(st, list);
      if (answer == ListAnswer::Taken) break;
      chosen = answer == ListAnswer::OtherFile;
      if (chosen) AskFontFile(st, list, Text(kFileLabel));
    }
    if (chosen) AskText(st, list.Library.Fonts[static_cast<std::size_t>(list.Chosen)].Font);
  });
}
