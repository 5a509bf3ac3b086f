// Art files on the page: an ANSI, XBin or BinaryText file opened on a canvas
// of its own size through the formats layer (the converter's readers), and
// the page turned back into a file's bytes in its format, its SAUCE record
// kept. The prompts and messages around a save are the file menu's.
#include <algorithm>

#include "editor/editor.h"

namespace {

PageFormat PageFormatOf(FileFormat format) {
  switch (format) {
    case FileFormat::Xbin: return PageFormat::Xbin;
    case FileFormat::BinaryText: return PageFormat::BinaryText;
    case FileFormat::Ansi:
    case FileFormat::Text: return PageFormat::Ansi;
    case FileFormat::Block: break;
  }
  return PageFormat::Block;
}

// The canvas's rows past the picture's own that nothing was put on are not
// the art's: a picture shorter than the screen is written back as it came.
int RowsToWrite(const EditorState& s) {
  const PageGeometry& g = s.Geometry;
  int rows = std::min(std::max(s.ArtExtras.Height, 1), PageRows(g));
  for (int row = PageRows(g); row > rows; --row) {
    const int first = PageIndex(g, row, 1);
    if (std::any_of(s.Page.begin() + first, s.Page.begin() + first + g.Width, [](Cell c) { return c != 0; })) {
      rows = row;
      break;
    }
  }
  return rows;
}

}  // namespace

bool IsArtFormat(FileFormat format) { return PageFormatOf(format) != PageFormat::Block; }

void SizeCanvas(EditorState& s, int width, int rows) {
  s.Geometry.Width = std::clamp(width, 1, kCanvasColumnsMost);
  s.Geometry.CanvasRows = std::clamp(std::max(rows, s.Geometry.LineCount), 1, kCanvasRowsMost);
  s.Page.assign(static_cast<std::size_t>(StorageCells(s.Geometry)), 0);
  s.StartPage = s.Page;
  s.View = CanvasView{};
  s.LastRow = PageRows(s.Geometry);
}

bool OpenArtFile(EditorState& s, FileFormat format) {
  Picture picture;
  PictureRead read;
  Text error;
  if (!ReadPictureFile(s.FileName, &format, picture, read, error)) {
    // The page stays the empty screen page, and the line says why.
    s.ExitLine = "zentile: " + EscapeControls(s.FileName) + ": " + error;
    return false;
  }
  const bool wide = picture.Width > kCanvasColumnsMost;
  const bool tall = read.Cut || picture.Height > kCanvasRowsMost;
  SizeCanvas(s, picture.Width, picture.Height);
  const PageGeometry& g = s.Geometry;
  const int rows = std::min(picture.Height, PageRows(g));
  const int columns = std::min(picture.Width, g.Width);
  // A picture of no columns or no rows has no cells to take.
  for (int row = 1; columns > 0 && row <= rows; ++row)
    WritePageCells(s, PageIndex(g, row, 1) + 1, picture.Cells.data() + static_cast<std::size_t>(row - 1) * picture.Width,
                   columns);
  s.Format = PageFormatOf(read.Format);
  s.PageSauce = picture.Sauce;
  s.Ice = s.Ice || picture.Ice;
  s.ArtExtras = picture;
  s.ArtExtras.Cells.clear();
  s.ArtExtras.Width = columns;
  s.ArtExtras.Height = rows;
  s.SavedName = s.FileName;
  if (wide || tall) {
    s.Notice = "Cut to fit the canvas: at most " + IntToText(kCanvasColumnsMost) + " columns and " +
               IntToText(kCanvasRowsMost) + " rows.";
  }
  return true;
}

Picture PagePicture(const EditorState& s, bool wholeCanvas) {
  const PageGeometry& g = s.Geometry;
  const int rows = !IsCanvas(g) ? g.LineCount : wholeCanvas ? PageRows(g) : RowsToWrite(s);
  Picture picture = s.ArtExtras;
  picture.Width = g.Width;
  picture.Height = rows;
  picture.Cells.assign(static_cast<std::size_t>(g.Width) * static_cast<std::size_t>(rows), 0);
  for (int row = 1; row <= rows; ++row) {
    const int first = PageIndex(g, row, 1);
    std::copy_n(s.Page.begin() + first, g.Width, picture.Cells.begin() + static_cast<std::size_t>(row - 1) * g.Width);
  }
  picture.Sauce = s.PageSauce;
  picture.Ice = s.Ice;
  return picture;
}

PageFormat SaveFormatFor(const EditorState& s, const Text& name) {
  const PageFormat byName = PageFormatOf(DetectFormat(name, std::string_view()));
  return byName != PageFormat::Block ? byName : s.Format;
}

bool PageFileBytes(const EditorState& s, PageFormat format, std::string& bytes, Text& error) {
  const Picture picture = PagePicture(s, false);
  // A record is written where the file had one, where its fields were set,
  // and where the format cannot tell the width without one.
  const bool withSauce = picture.Sauce.Present || (format == PageFormat::Ansi && picture.Width != kColumns) ||
                         (format == PageFormat::BinaryText && picture.Width != kBinaryTextWidthUnknown);
  switch (format) {
    case PageFormat::Ansi:
      bytes = WriteAnsi(picture, withSauce);
      return true;
    case PageFormat::Xbin:
      bytes = WriteXbin(picture, withSauce);
      return true;
    case PageFormat::BinaryText:
      return WriteBinaryText(picture, withSauce, bytes, error);
    case PageFormat::Block:
      return WriteBlockPicture(picture, bytes, error);
  }
  return false;
}
