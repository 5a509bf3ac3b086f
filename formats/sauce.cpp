// SAUCE: the content, one Ctrl-Z, perhaps a comment block, and the 128-byte
// record that ends the file. Readers meet blanks and NULs as padding alike.
#include <algorithm>
#include <ctime>

#include "console/cp437.h"
#include "formats/formats.h"

namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::size_t kCommentIdBytes = 5;  // "COMNT"
constexpr std::size_t kCommentLineBytes = 64;
constexpr std::size_t kCommentLinesMost = 255;
constexpr char kDefaultVersion[] = "00";

// Record offsets.
constexpr std::size_t kTitle = 7, kAuthor = 42, kGroup = 62, kDate = 82, kFileSize = 90, kDataType = 94,
                      kFileType = 95, kTInfo1 = 96, kComments = 104, kFlags = 105, kFontName = 106;
constexpr std::size_t kTitleBytes = 35, kNameBytes = 20, kDateBytes = 8, kFontNameBytes = 22;

std::uint32_t Little(std::string_view bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void AppendLittle(std::string& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out += static_cast<char>(value >> (8 * i) & 0xFF);
}

// A field without its padding of blanks or NULs.
Text Field(std::string_view bytes) {
  std::size_t end = bytes.size();
  while (end > 0 && (bytes[end - 1] == ' ' || bytes[end - 1] == '\0')) --end;
  return Text(bytes.substr(0, end));
}

// The font name ends at its first NUL.
Text NulEnded(std::string_view bytes) { return Text(bytes.substr(0, std::min(bytes.find('\0'), bytes.size()))); }

// The fields hold CP437 already; a control code would act on a reader's screen.
void AppendField(std::string& out, const Text& text, std::size_t length, char fill) {
  Text field = text.substr(0, length);
  for (char& code : field)
    if (static_cast<std::uint8_t>(code) < 0x20 || code == 0x7F) code = '?';
  field.resize(length, fill);
  out += field;
}

}  // namespace

bool ReadSauce(std::string_view bytes, Sauce& sauce, std::size_t& contentEnd, Text& error) {
  sauce = Sauce{};
  contentEnd = bytes.size();
  if (bytes.size() < kSauceRecordBytes) return true;
  const std::size_t at = bytes.size() - kSauceRecordBytes;
  const std::string_view record = bytes.substr(at);
  if (record.substr(0, 5) != "SAUCE") return true;
  sauce.Present = true;
  sauce.Title = Field(record.substr(kTitle, kTitleBytes));
  sauce.Author = Field(record.substr(kAuthor, kNameBytes));
  sauce.Group = Field(record.substr(kGroup, kNameBytes));
  sauce.Date = Field(record.substr(kDate, kDateBytes));
  sauce.FileSize = Little(record, kFileSize, 4);
  sauce.DataType = static_cast<std::uint8_t>(record[kDataType]);
  sauce.FileType = static_cast<std::uint8_t>(record[kFileType]);
  sauce.TInfo1 = static_cast<std::uint16_t>(Little(record, kTInfo1, 2));
  sauce.TInfo2 = static_cast<std::uint16_t>(Little(record, kTInfo1 + 2, 2));
  sauce.TInfo3 = static_cast<std::uint16_t>(Little(record, kTInfo1 + 4, 2));
  sauce.TInfo4 = static_cast<std::uint16_t>(Little(record, kTInfo1 + 6, 2));
  sauce.Flags = static_cast<std::uint8_t>(record[kFlags]);
  sauce.FontName = NulEnded(record.substr(kFontName, kFontNameBytes));
  std::size_t end = at;
  const std::size_t lines = static_cast<std::uint8_t>(record[kComments]);
  if (lines > 0) {
    const std::size_t block = kCommentIdBytes + lines * kCommentLineBytes;
    if (block > at) {
      error = "Invalid file format: the SAUCE comments reach before the start of the file.";
      return false;
    }
    // A count with no block where it points is the writer's slip: the
    // bytes there are content.
    if (bytes.substr(at - block, kCommentIdBytes) == "COMNT") {
      end = at - block;
      for (std::size_t line = 0; line < lines; ++line)
        sauce.Comments.push_back(Field(bytes.substr(end + kCommentIdBytes + line * kCommentLineBytes, kCommentLineBytes)));
    }
  }
  if (end > 0 && bytes[end - 1] == kCtrlZ) --end;
  contentEnd = end;
  return true;
}

Text TodayAsSauceDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) return {};
  char date[16];
  std::strftime(date, sizeof date, "%Y%m%d", &local);
  return date;
}

std::string SauceTail(const Sauce& sauce, std::size_t contentSize) {
  std::string out(1, kCtrlZ);
  const std::size_t lines = std::min(sauce.Comments.size(), kCommentLinesMost);
  if (lines > 0) {
    out += "COMNT";
    for (std::size_t line = 0; line < lines; ++line)
      AppendField(out, sauce.Comments[line], kCommentLineBytes, ' ');
  }
  out += "SAUCE";
  out += kDefaultVersion;
  AppendField(out, sauce.Title, kTitleBytes, ' ');
  AppendField(out, sauce.Author, kNameBytes, ' ');
  AppendField(out, sauce.Group, kNameBytes, ' ');
  // Only a date of eight digits is a date.
  const bool dated = sauce.Date.size() == kDateBytes &&
                     std::all_of(sauce.Date.begin(), sauce.Date.end(), [](char c) { return c >= '0' && c <= '9'; });
  AppendField(out, dated ? sauce.Date : TodayAsSauceDate(), kDateBytes, ' ');
  // The content alone: neither the Ctrl-Z nor the comments count.
  AppendLittle(out, static_cast<std::uint32_t>(std::min<std::size_t>(contentSize, UINT32_MAX)), 4);
  out += static_cast<char>(sauce.DataType);
  out += static_cast<char>(sauce.FileType);
  for (const std::uint16_t info : {sauce.TInfo1, sauce.TInfo2, sauce.TInfo3, sauce.TInfo4}) AppendLittle(out, info, 2);
  out += static_cast<char>(lines);
  out += static_cast<char>(sauce.Flags);
  // NUL-terminated: 21 characters at most.
  AppendField(out, sauce.FontName.substr(0, kFontNameBytes - 1), kFontNameBytes, '\0');
  return out;
}

Text SauceText(const Text& text, std::size_t length) {
  // Read as the import reads a text file: UTF-8 when all of it is.
  Utf8Check check;
  Utf8CheckBytes(check, text.data(), text.size());
  const bool utf8 = Utf8CheckPassed(check);
  Text codes;
  Utf8Reader reader;
  for (const char c : text) {
    if (!utf8) {
      codes += c;
      continue;
    }
    int cells[2];
    const int count = Utf8ImportByte(reader, static_cast<std::uint8_t>(c), cells);
    if (reader.Recomposed != kNoCell && !codes.empty()) codes.back() = static_cast<char>(reader.Recomposed);
    for (int i = 0; i < count; ++i) codes += static_cast<char>(cells[i]);
  }
  if (codes.size() > length) codes.resize(length);
  for (char& code : codes)
    if (static_cast<std::uint8_t>(code) < 0x20 || code == 0x7F) code = '?';
  return codes;
}
