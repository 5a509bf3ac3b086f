// F5: shapes between two points, shown on the screen as the second point
// moves and drawn on the page when it is confirmed.
#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <utility>

#include "editor/editor.h"

namespace {

// The two point prompts, padded to the full line; a click on "ESC=Abort."
// is Esc, as in the corner prompts.
constexpr MenuItem kAbortItems[] = {{"ESC=Abort.", kKeyEsc, nullptr}};
constexpr Menu kFirstPointMenu = {"Move to the first point, press ENTER.  ", kAbortItems, "",
                                  "                               "};
constexpr Menu kSecondPointMenu = {"Move to the second point, ENTER draws.  ", kAbortItems, "",
                                   "                              "};

// The view with the shape's changes so far laid over it, so that each step
// of a box line sees the steps before it, as on the page.
class Scratch {
 public:
  explicit Scratch(const PageView& base) : base_(base) {}
  bool Inside(int row, int column) const {
    return row >= 1 && row <= base_.Height && column >= 1 && column <= base_.Width;
  }
  Cell At(int row, int column) const {
    const auto found = index_.find(Key(row, column));
    return found == index_.end() ? base_.At(row, column) : writes_[found->second].Value;
  }
  void Set(int row, int column, Cell value) {
    if (!Inside(row, column)) return;
    const auto [found, added] = index_.try_emplace(Key(row, column), writes_.size());
    if (added) {
      writes_.push_back(CellWrite{row, column, value});
    } else {
      writes_[found->second].Value = value;
    }
  }
  PageView View() const {
    return PageView{base_.Width, base_.Height, [this](int row, int column) { return At(row, column); }};
  }
  CellWrites Take() { return std::move(writes_); }

 private:
  long long Key(int row, int column) const { return static_cast<long long>(row) * (base_.Width + 2) + column; }
  const PageView& base_;
  CellWrites writes_;
  std::unordered_map<long long, std::size_t> index_;
};

void Advance(int& row, int& column, Direction d) {
  switch (d) {
    case Direction::Up: --row; break;
    case Direction::Down: ++row; break;
    case Direction::Left: --column; break;
    case Direction::Right: ++column; break;
  }
}

// Arrow steps with the line style: each lays its line on the cell it leaves.
void Walk(Scratch& scratch, const ShapeSpec& spec, int& row, int& column, Direction d, int steps) {
  const PageView view = scratch.View();
  for (int i = 0; i < steps; ++i) {
    if (scratch.Inside(row, column))
      scratch.Set(row, column, MakeCell(LineCharacter(view, row, column, d, spec.Style), spec.Attribute));
    Advance(row, column, d);
  }
}

// The cell the walk stopped on takes its line as one more step would lay it.
void Finish(Scratch& scratch, const ShapeSpec& spec, int row, int column, Direction d) {
  if (scratch.Inside(row, column))
    scratch.Set(row, column, MakeCell(LineCharacter(scratch.View(), row, column, d, spec.Style), spec.Attribute));
}

void BoxLine(Scratch& scratch, const ShapeSpec& spec) {
  int row = spec.Row1;
  int column = spec.Column1;
  const int across = spec.Column2 - spec.Column1;
  const int down = spec.Row2 - spec.Row1;
  Direction last = across < 0 ? Direction::Left : Direction::Right;
  Walk(scratch, spec, row, column, last, std::abs(across));
  if (down != 0) {
    last = down < 0 ? Direction::Up : Direction::Down;
    Walk(scratch, spec, row, column, last, std::abs(down));
  }
  Finish(scratch, spec, row, column, last);
}

// Clockwise from the top left, then one more step right: the corner where
// the walk began is laid again once the left side reaches it, as a box
// drawn with the arrows is closed.
void Rectangle(Scratch& scratch, const ShapeSpec& spec, int top, int left, int bottom, int right) {
  if (top == bottom || left == right) {
    ShapeSpec line = spec;
    line.Row1 = top;
    line.Column1 = left;
    line.Row2 = bottom;
    line.Column2 = right;
    BoxLine(scratch, line);
    return;
  }
  int row = top;
  int column = left;
  Walk(scratch, spec, row, column, Direction::Right, right - left);
  Walk(scratch, spec, row, column, Direction::Down, bottom - top);
  Walk(scratch, spec, row, column, Direction::Left, right - left);
  Walk(scratch, spec, row, column, Direction::Up, bottom - top);
  Finish(scratch, spec, row, column, Direction::Right);
}

template <typename Plot>
void EllipsePlaces(int top, int left, int bottom, int right, bool filled, Plot plot) {
  const double centreRow = (top + bottom) / 2.0;
  const double centreColumn = (left + right) / 2.0;
  const double radiusRows = (bottom - top + 1) / 2.0;
  const double radiusColumns = (right - left + 1) / 2.0;
  auto inside = [&](int r, int c) {
    if (r < top || r > bottom || c < left || c > right) return false;
    const double y = (r - centreRow) / radiusRows;
    const double x = (c - centreColumn) / radiusColumns;
    return x * x + y * y <= 1.0;
  };
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      if (!inside(r, c)) continue;
      if (filled || !inside(r - 1, c) || !inside(r + 1, c) || !inside(r, c - 1) || !inside(r, c + 1)) plot(r, c);
    }
  }
}

// --- The menu ----------------------------------------------------------------

ShapeSpec SpecFor(const EditorState& s, ShapeKind kind) {
  ShapeSpec spec;
  spec.Kind = kind;
  spec.Character = static_cast<std::uint8_t>(s.CurrentCharacter);
  spec.Attribute = s.CurrentAttribute;
  // A line style in force is the box style; else single lines.
  const int style = static_cast<int>(s.DrawStyle);
  spec.Style = style >= 1 && style <= 4 ? s.DrawStyle : DrawStyle::Single;
  spec.BackgroundLimit = BackgroundLimit(s);
  return spec;
}

void Show(const EditorState& s, const CellWrites& cells) {
  for (const CellWrite& w : cells)
    if (w.Row >= 1 && w.Row <= s.LastRow)
      PrintOnPage(s, Text(1, static_cast<char>(CellCharacter(w.Value))), w.Row, w.Column, CellAttribute(w.Value));
}

void Unshow(EditorState& s, CellWrites& cells) {
  for (const CellWrite& w : cells)
    if (w.Row >= 1 && w.Row <= s.LastRow) RedrawRect(s, w.Row, w.Column, w.Row, w.Column);
  cells.clear();
}

// The two points, chosen as a rectangle's corners are (keys or a mouse
// drag), with the shape shown from the first point to the cursor; true when
// the second point is confirmed.
bool ChoosePoints(EditorState& s, ShapeSpec& spec) {
  Selection& points = s.Selection;
  points.Row1 = 0;
  points.Column1 = 0;
  s.SingleCorner = false;
  BlankBottomLine(s);
  const Menu* prompt = &kFirstPointMenu;
  PrintAt(MenuPrompt(*prompt), StatusRow(s.Geometry), 1, kAttrNormal);
  CellWrites shown;
  SelectionStroke stroke;
  for (;;) {
    if (points.Row1 != 0) {
      Unshow(s, shown);
      spec.Row2 = s.CursorRow;
      spec.Column2 = s.CursorColumn;
      shown = ShapeCells(PageRowsView(s), spec);
      Show(s, shown);
    }
    DrawPositionField(s);
    PrintOnPage(s, "+", s.CursorRow, s.CursorColumn, kAttrMarker);
    SetPageFocus(s.CursorRow, s.CursorColumn);
    const InputEvent event = ReadInput();
    RedrawRect(s, s.CursorRow, s.CursorColumn, s.CursorRow, s.CursorColumn);
    Show(s, shown);  // the marker's cell may be part of the shape
    KeyCode key = event.Kind == InputKind::Key ? event.Key : 0;
    if (event.Kind == InputKind::Mouse) {
      const bool onPrompt = IsLeftPress(event.Mouse) && event.Mouse.Row == StatusRow(s.Geometry);
      key = onPrompt ? MenuKeyAt(*prompt, event.Mouse.Column) : 0;
      if (key == 0) key = SelectionMouseKey(s, event.Mouse, stroke);
    }
    if (key == kKeyEsc) {
      Unshow(s, shown);
      return false;
    }
    if (key == kKeyEnter) {
      if (points.Row1 == 0) {
        points.Row1 = spec.Row1 = s.CursorRow;
        points.Column1 = spec.Column1 = s.CursorColumn;
        prompt = &kSecondPointMenu;
        PrintAt(MenuPrompt(*prompt), StatusRow(s.Geometry), 1, kAttrNormal);
        continue;
      }
      Unshow(s, shown);
      spec.Row2 = points.Row2 = s.CursorRow;
      spec.Column2 = points.Column2 = s.CursorColumn;
      return true;
    }
    MoveCursor(s, key);
  }
}

template <ShapeKind kKind>
void DrawShape(EditorState& s) {
  ShapeSpec spec = SpecFor(s, kKind);
  if (ChoosePoints(s, spec)) ApplyCellWrites(s, ShapeCells(PageRowsView(s), spec));
}

constexpr MenuItem kShapeItems[] = {
    {"F1-Line", kKeyF1, DrawShape<ShapeKind::Line>},
    {"F2-Box line", kKeyF2, DrawShape<ShapeKind::BoxLine>},
    {"F3-Box", kKeyF3, DrawShape<ShapeKind::Rectangle>},
    {"F4-Block", kKeyF4, DrawShape<ShapeKind::FilledRectangle>},
    {"F5-Oval", kKeyF5, DrawShape<ShapeKind::Ellipse>},
    {"F6-Disc", kKeyF6, DrawShape<ShapeKind::FilledEllipse>},
    {"F7-" "\xDF\xDC" "Oval", kKeyF7, DrawShape<ShapeKind::HalfBlockEllipse>},
    {"F8-" "\xDF\xDC" "Disc", kKeyF8, DrawShape<ShapeKind::HalfBlockFilledEllipse>},
};

void AskShape(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kShapeMenu);
}

}  // namespace

const Menu kShapeMenu = {" ", kShapeItems, "  ", ""};

CellWrites ShapeCells(const PageView& view, const ShapeSpec& spec) {
  Scratch scratch(view);
  const Cell pen = MakeCell(spec.Character, spec.Attribute);
  const int top = std::min(spec.Row1, spec.Row2);
  const int bottom = std::max(spec.Row1, spec.Row2);
  const int left = std::min(spec.Column1, spec.Column2);
  const int right = std::max(spec.Column1, spec.Column2);
  auto put = [&](int row, int column) { scratch.Set(row, column, pen); };
  auto pixel = [&](int pixelRow, int column) {
    const int row = (pixelRow + 1) / 2;
    if (!scratch.Inside(row, column)) return;
    const Half half = pixelRow % 2 == 1 ? Half::Top : Half::Bottom;
    scratch.Set(row, column, SetPixel(scratch.At(row, column), half, spec.Attribute & 15, spec.BackgroundLimit));
  };
  switch (spec.Kind) {
    case ShapeKind::Line:
      WalkLine(spec.Row1, spec.Column1, spec.Row2, spec.Column2, put);
      break;
    case ShapeKind::BoxLine:
      BoxLine(scratch, spec);
      break;
    case ShapeKind::Rectangle:
      Rectangle(scratch, spec, top, left, bottom, right);
      break;
    case ShapeKind::FilledRectangle:
      for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column) put(row, column);
      break;
    case ShapeKind::Ellipse:
    case ShapeKind::FilledEllipse:
      EllipsePlaces(top, left, bottom, right, spec.Kind == ShapeKind::FilledEllipse, put);
      break;
    case ShapeKind::HalfBlockEllipse:
    case ShapeKind::HalfBlockFilledEllipse:
      // The box's cells as pixels: twice the rows, so a box twice as wide
      // as it is high in cells is a circle.
      EllipsePlaces(2 * top - 1, left, 2 * bottom, right, spec.Kind == ShapeKind::HalfBlockFilledEllipse, pixel);
      break;
  }
  CellWrites writes = scratch.Take();
  // Cells the shape left as they were are no change.
  std::erase_if(writes, [&](const CellWrite& w) { return w.Value == view.At(w.Row, w.Column); });
  return writes;
}

void ShapeMenu(EditorState& s) { OnBottomLine(s, AskShape); }
