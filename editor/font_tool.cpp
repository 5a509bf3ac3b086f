// The text tool (Alt+T): a line of text in a TheDraw font, chosen from the
// fonts found, shown at the cursor while it is typed and placed as one step.
#include <algorithm>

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

const Text kListPrompt = " Choose a font, press ENTER --- ESC aborts      ";  // 48 characters
const Text kPreviewText = "AaBb 123";
const Text kTextLabel = "Text: ";
const Text kNoFonts = "No fonts found.  Any key...";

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

Text Padded(Text text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

Text EntryText(const FoundFont& found) {
  const TheDrawFont& font = found.Font;
  // Appended in steps: GCC 12 at -O3 reads `" " + Text` as an overlapping copy (-Wrestrict).
  Text line = " ";
  line += Padded(font.Name, 13);
  line += Padded(FontTypeName(font.Type), 8);
  line += IntToText(FontHeight(font));
  line += " rows";
  return Padded(line, kPanelColumns);
}

// Draws the laid-out text's cells on the screen at (top, left), within the
// rectangle given; with drawBlanks the transparent cells show as blanks.
void DrawPicture(const Picture& picture, int top, int left, int bottom, int right, bool drawBlanks) {
  for (int r = 0; r < picture.Height && top + r <= bottom; ++r)
    for (int c = 0; c < picture.Width && left + c <= right; ++c) {
      const Cell cell = PictureCell(picture, r, c);
      if (cell == 0 && !drawBlanks) continue;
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
  LayOutFontText(font, kPreviewText, s.CurrentAttribute, kPanelColumns, TextAlign::Left, preview);
  DrawPicture(preview, rows.PreviewTop, 1, rows.PreviewTop + rows.PreviewRows - 1, kPanelColumns, true);
  PrintAt(kListPrompt, rows.Prompt, 1, kListAttribute);
}

// The font list on the screen over the page; false on Esc.
bool ChooseFont(EditorState& s, FontList& list) {
  const PanelRows rows = Layout(s, list);
  const int count = static_cast<int>(list.Library.Fonts.size());
  bool chosen = false;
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
    if (key == kKeyEnter) chosen = true;
    if (key == kKeyEnter || key == kKeyEsc) break;
  }
  RedrawRect(s, 1, 1, rows.Prompt, kPanelColumns);
  return chosen;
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
  const Selection area = Covered(s, picture, s.Geometry.LineCount);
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
  Selection shown{};  // the preview's rectangle on the screen; none yet
  bool showing = false;
  for (;;) {
    const Picture picture = TextPicture(s, font, text);
    if (showing) RedrawRect(s, shown.Row1, shown.Column1, shown.Row2, shown.Column2);
    // The bottom line is the prompt's: the preview stops above it.
    shown = Covered(s, picture, StatusRow(s.Geometry) - 1);
    showing = picture.Height > 0 && shown.Row2 >= shown.Row1;
    if (showing) DrawPicture(picture, shown.Row1, shown.Column1, shown.Row2, shown.Column2, false);
    BlankBottomLine(s);
    const Text prompt = kTextLabel + text;
    PrintAt(prompt, StatusRow(s.Geometry), 1, kAttrPrompt);
    FocusOnBottomLine(s, prompt + " ");
    const InputEvent input = ReadInput();
    if (input.Kind == InputKind::Paste) {
      for (const char byte : input.Pasted)
        if (byte >= 32 && byte <= 126 && text.size() < kTextMost) text += byte;
      continue;
    }
    // A click on the page moves the text there.
    if (input.Kind == InputKind::Mouse && IsLeftPress(input.Mouse) &&
        OnCursorRows(s, input.Mouse.Row, input.Mouse.Column)) {
      s.CursorRow = input.Mouse.Row;
      s.CursorColumn = input.Mouse.Column;
      continue;
    }
    if (input.Kind != InputKind::Key) continue;
    const KeyCode key = input.Key;
    if (key == kKeyEnter || key == kKeyEsc) {
      if (showing) RedrawRect(s, shown.Row1, shown.Column1, shown.Row2, shown.Column2);
      if (key == kKeyEnter && !text.empty()) PlaceText(s, picture);
      return;
    }
    if (key == kKeyBackspace) {
      if (!text.empty()) text.pop_back();
    } else if (key >= 32 && key <= 126 && text.size() < kTextMost) {
      text += static_cast<char>(key);
    }
  }
}

void SayNoFonts(EditorState& s) {
  BlankBottomLine(s);
  PrintAt(kNoFonts, StatusRow(s.Geometry), 1, kAttrPrompt);
  FocusOnBottomLine(s, kNoFonts);
  ReadKey();
}

}  // namespace

void FontTool(EditorState& s) {
  FontList list;
  list.Library = FindInstalledFonts();
  if (list.Library.Fonts.empty()) {
    OnBottomLine(s, SayNoFonts);
    return;
  }
  if (!ChooseFont(s, list)) return;
  // The prompt covers the page's last row while the status line is hidden.
  const bool covered = !s.StatusShown;
  if (covered) SaveBottomRow(s);
  AskText(s, list.Library.Fonts[static_cast<std::size_t>(list.Chosen)].Font);
  if (covered) RestoreBottomRow(s);
}
