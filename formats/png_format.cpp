// PNG pictures, pixel for pixel as a VGA shows the text: the font's glyphs
// in the VGA palette (or the picture's own), 8 or 9 pixels a cell, 4 bits a
// pixel. zlib does the packing; as one deflate stream takes a single core
// several times ansilove's whole run, the scan lines are drawn and
// compressed in pieces on several threads, each piece primed with the 32
// KiB before it and ended with a sync flush, so that the pieces join into
// the one stream the format wants and pack as tightly as one would. The
// file around it is four chunks: IHDR, PLTE, IDAT and IEND.
#include <zlib.h>

#include <algorithm>
#include <thread>

#include "formats/formats.h"

namespace {

constexpr int kPaletteSize = 16;
constexpr int kGlyphs = 256;
// Level 7 packs a little tighter than ansilove's files at a quarter of
// level 9's time, which buys a further half percent.
constexpr int kDeflateLevel = 7;
constexpr int kWindowBits = 15;
constexpr std::size_t kWindow = std::size_t{1} << kWindowBits;
constexpr std::size_t kPieceLeast = 1 << 18;  // below this a thread costs more than it saves
constexpr unsigned kThreadsMost = 8;
constexpr long long kRawBytesMost = 1LL << 31;
constexpr std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool RepeatsEighthColumn(std::uint8_t code) { return code >= 0xC0 && code <= 0xDF; }

void AppendBig(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(value >> shift & 0xFF);
}

void AppendChunk(std::string& out, const char* type, const std::string& data) {
  AppendBig(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + start);
  AppendBig(out, static_cast<std::uint32_t>(crc32(0, bytes, static_cast<uInt>(out.size() - start))));
}

struct Drawing {
  const Picture* Source = nullptr;
  const std::uint8_t* Glyphs = nullptr;
  int FontHeight = 0;
  int CellWidth = 8;
  std::size_t LineBytes = 0;  // the filter byte and the packed pixels
};

// Scan lines [first, end) into raw, each a filter byte (none) and two
// pixels a byte, the left one high.
void DrawLines(const Drawing& d, int first, int end, std::uint8_t* raw) {
  const Picture& picture = *d.Source;
  std::vector<std::uint8_t> pixels(static_cast<std::size_t>(picture.Width) * d.CellWidth + 1, 0);
  for (int line = first; line < end; ++line) {
    const int row = line / d.FontHeight;
    const int scan = line % d.FontHeight;
    const Cell* cells = picture.Cells.data() + static_cast<std::size_t>(row) * picture.Width;
    std::uint8_t* p = pixels.data();
    for (int column = 0; column < picture.Width; ++column) {
      const std::uint8_t code = CellCharacter(cells[column]);
      const Attribute attribute = CellAttribute(cells[column]);
      const std::uint8_t foreground = attribute & 15;
      // Blink is drawn steady; with iCE bit 7 brightens the background.
      const std::uint8_t background = ((attribute >> 4) & 7) | (picture.Ice && (attribute & 0x80) ? 8 : 0);
      const std::uint8_t bits = d.Glyphs[static_cast<std::size_t>(code) * d.FontHeight + scan];
      for (int x = 0; x < 8; ++x) p[x] = bits & (0x80 >> x) ? foreground : background;
      if (d.CellWidth == 9) p[8] = RepeatsEighthColumn(code) && (bits & 1) ? foreground : background;
      p += d.CellWidth;
    }
    std::uint8_t* out = raw + static_cast<std::size_t>(line - first) * d.LineBytes;
    out[0] = 0;
    for (std::size_t i = 0; i + 1 < d.LineBytes; ++i)
      out[1 + i] = static_cast<std::uint8_t>(pixels[2 * i] << 4 | pixels[2 * i + 1]);
  }
}

struct Piece {
  std::size_t Start = 0, End = 0;  // in the raw bytes
  std::string Packed;
  uLong Adler = 1;
  bool Ok = false;
};

// One piece as raw deflate, primed with what goes before it; only the last
// ends the stream.
void Deflate(const std::vector<std::uint8_t>& raw, Piece& piece, bool last) {
  z_stream stream{};
  if (deflateInit2(&stream, kDeflateLevel, Z_DEFLATED, -kWindowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK) return;
  if (piece.Start > 0) {
    const std::size_t from = piece.Start - std::min(piece.Start, kWindow);
    deflateSetDictionary(&stream, raw.data() + from, static_cast<uInt>(piece.Start - from));
  }
  const std::size_t size = piece.End - piece.Start;
  piece.Packed.resize(deflateBound(&stream, static_cast<uLong>(size)) + 16);
  stream.next_in = const_cast<Bytef*>(raw.data() + piece.Start);
  stream.avail_in = static_cast<uInt>(size);
  stream.next_out = reinterpret_cast<Bytef*>(piece.Packed.data());
  stream.avail_out = static_cast<uInt>(piece.Packed.size());
  const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
  piece.Ok = last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
  piece.Packed.resize(piece.Packed.size() - stream.avail_out);
  deflateEnd(&stream);
  piece.Adler = adler32(1, raw.data() + piece.Start, static_cast<uInt>(size));
}

// Runs work(i) for i in [0, count) on as many threads.
template <typename Work>
void OnThreads(unsigned count, const Work& work) {
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < count; ++i) threads.emplace_back(work, i);
  work(0);
  for (std::thread& thread : threads) thread.join();
}

}  // namespace

bool ExportPng(const Picture& picture, const ConsoleFont& font, int cellWidth, std::string& png, Text& error) {
  png.clear();
  // The picture's own font wins.
  const bool ownFont = picture.FontHeight > 0 && picture.Font.size() == static_cast<std::size_t>(kGlyphs) * picture.FontHeight;
  Drawing d;
  d.Source = &picture;
  d.Glyphs = ownFont ? picture.Font.data() : font.Glyphs.data();
  d.FontHeight = ownFont ? picture.FontHeight : font.Height;
  d.CellWidth = cellWidth;
  if (picture.Width <= 0 || picture.Height <= 0 || d.FontHeight <= 0 || (cellWidth != 8 && cellWidth != 9) ||
      (!ownFont && font.Glyphs.size() < static_cast<std::size_t>(kGlyphs) * font.Height)) {
    error = "Nothing to draw.";
    return false;
  }
  const long long width = static_cast<long long>(picture.Width) * cellWidth;
  const long long lines = static_cast<long long>(picture.Height) * d.FontHeight;
  // zlib takes a piece in one call, and no picture of art needs more.
  if (width > 0x7FFFFFFF || lines > 0x7FFFFFFF || (width / 2 + 1) * lines > kRawBytesMost) {
    error = "The picture is too large for a PNG.";
    return false;
  }
  d.LineBytes = 1 + static_cast<std::size_t>((width + 1) / 2);
  std::vector<std::uint8_t> raw(d.LineBytes * static_cast<std::size_t>(lines));

  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const unsigned count = static_cast<unsigned>(
      std::clamp<std::size_t>(raw.size() / kPieceLeast, 1, std::min(cores, kThreadsMost)));
  // Whole scan lines a piece.
  std::vector<Piece> pieces(count);
  for (unsigned i = 0; i < count; ++i) {
    pieces[i].Start = static_cast<std::size_t>(lines * i / count) * d.LineBytes;
    pieces[i].End = static_cast<std::size_t>(lines * (i + 1) / count) * d.LineBytes;
  }
  OnThreads(count, [&](unsigned i) {
    DrawLines(d, static_cast<int>(pieces[i].Start / d.LineBytes), static_cast<int>(pieces[i].End / d.LineBytes),
              raw.data() + pieces[i].Start);
  });
  // Each piece is primed with the lines before it: all are drawn first.
  OnThreads(count, [&](unsigned i) { Deflate(raw, pieces[i], i + 1 == count); });

  std::string stream = {0x78, static_cast<char>(0x9C)};  // deflate, 32 KiB window, no dictionary
  uLong adler = 1;
  for (const Piece& piece : pieces) {
    if (!piece.Ok) {
      error = "Out of memory.";
      return false;
    }
    stream += piece.Packed;
    adler = adler32_combine(adler, piece.Adler, static_cast<z_off_t>(piece.End - piece.Start));
  }
  AppendBig(stream, static_cast<std::uint32_t>(adler));

  std::string header;
  AppendBig(header, static_cast<std::uint32_t>(width));
  AppendBig(header, static_cast<std::uint32_t>(lines));
  header += std::string{4, 3, 0, 0, 0};  // 4 bits, paletted, deflate, no filter method, not interlaced
  std::string palette;
  for (int i = 0; i < kPaletteSize; ++i) {
    if (picture.HasPalette) {
      // The file's own levels, 0-63 each.
      for (int part = 0; part < 3; ++part)
        palette += static_cast<char>((picture.Palette[i * 3 + part] & 63) * 255 / 63);
    } else {
      const std::uint32_t rgb = VgaColour(i);
      palette += static_cast<char>(rgb >> 16 & 0xFF);
      palette += static_cast<char>(rgb >> 8 & 0xFF);
      palette += static_cast<char>(rgb & 0xFF);
    }
  }
  png.assign(reinterpret_cast<const char*>(kSignature), sizeof kSignature);
  AppendChunk(png, "IHDR", header);
  AppendChunk(png, "PLTE", palette);
  AppendChunk(png, "IDAT", stream);
  AppendChunk(png, "IEND", {});
  return true;
}

bool EncodePng(const Picture& picture, int cellWidth, std::string& png, Text& error) {
  ConsoleFont font;
  if (picture.FontHeight == 0 && !LoadConsoleFont(kConsoleFontPath, font, error)) return false;
  return ExportPng(picture, font, cellWidth, png, error);
}
