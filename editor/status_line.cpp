// The bottom line: the status line with its hints and position field, the
// prompts the menus ask there, and the bracket that keeps the page's last row
// when the status line is hidden and a menu borrows that row.
#include <algorithm>

#include "editor/editor.h"

const Text kPenUpHint = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgDn-PenDn        ";
const Text kPenDownHint = "  F1-Help F2-Color F3-Block F4-Draw  F9-File F10-Quit         PgUp-PenUp        ";
const Text kBlankLine(80, ' ');

namespace {

constexpr int kPositionColumn = 76;  // the position field ends the bottom line
constexpr int kPositionWidth = 5;

// The mark the title carries while the page holds changes not saved.
constexpr std::string_view kUnsavedMark = " *";

}  // namespace

Text PositionText(int row, int column) {
  Text field = IntToText(row) + "," + IntToText(column);
  if (field.size() < kPositionWidth) field.resize(kPositionWidth, ' ');
  return field;
}

void DrawPositionField(const EditorState& s) {
  const Text field = PositionText(s.CursorRow, s.CursorColumn);
  // A canvas's rows and columns run longer, and the field then starts sooner.
  const int column = std::min(kPositionColumn, kColumns + 1 - static_cast<int>(field.size()));
  PrintAt(field, StatusRow(s.Geometry), column, s.CurrentAttribute);
}

void ShowNotice(EditorState& s) {
  if (s.Notice.empty()) return;
  Text line = s.Notice;
  line.resize(kColumns, ' ');
  PrintAt(line, StatusRow(s.Geometry), 1, kAttrPrompt);
  s.Notice.clear();
}

Text TitleText(const EditorState& s) {
  Text title = "zentile";
  if (!s.FileName.empty()) title += " - " + s.FileName;
  if (HistoryUnsaved(s.History) || s.SauceEdited) title += kUnsavedMark;
  return title;
}

void ShowTitle(EditorState& s) {
  const Text title = TitleText(s);
  if (title == s.TitleShown) return;
  s.TitleShown = title;
  SetTitle(title);
}

void DrawStatusLine(EditorState& s) {
  if (s.HintLine.empty()) s.HintLine = kPenUpHint;
  s.HintLine[0] = static_cast<char>(s.CurrentCharacter);
  PrintAt(s.HintLine, StatusRow(s.Geometry), 1, kAttrPrompt);
  s.PositionField = PositionText(s.CursorRow, s.CursorColumn);
  DrawPositionField(s);
}

void FocusOnBottomLine(const EditorState& s, const Text& text) {
  const int end = std::max(1, std::min(static_cast<int>(text.size()), kColumns));
  SetFocusArea(StatusRow(s.Geometry), end, StatusRow(s.Geometry), 1, StatusRow(s.Geometry), end);
}

void FocusOnPromptStart(const EditorState& s, const Text& text) {
  const std::size_t shown = text.find_last_not_of(' ');
  const int end = shown == Text::npos ? 1 : std::min(static_cast<int>(shown) + 1, kColumns);
  SetFocusArea(StatusRow(s.Geometry), 1, StatusRow(s.Geometry), 1, StatusRow(s.Geometry), end);
}

void BlankBottomLine(const EditorState& s) { PrintAt(kBlankLine, StatusRow(s.Geometry), 1, kAttrBlank); }

void OnBottomLine(EditorState& s, const std::function<void(EditorState&)>& menu) {
  const bool covered = !s.StatusShown;
  if (covered) SaveBottomRow(s);
  // On a canvas the view gives the row up while the menu runs, so that a
  // corner or a highlight never lands under its prompt.
  const bool borrowed = covered && IsCanvas(s.Geometry);
  s.BottomLineBorrowed = borrowed;
  menu(s);
  s.BottomLineBorrowed = false;
  if (borrowed && !s.Quit) FollowCursor(s);
  // After a confirmed quit nothing is drawn again, and the row stays as it is.
  if (covered && !s.Quit) RestoreBottomRow(s);
}

// The pen and the hint that offers the other key, for the loop and for
// the tools that keep a pen of their own keys.
void PenDown(EditorState& s) {
  s.PenDown = true;
  s.HintLine = kPenDownHint;
}

void PenUp(EditorState& s) {
  s.PenDown = false;
  s.HintLine = kPenUpHint;
}
