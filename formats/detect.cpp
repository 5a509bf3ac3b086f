// Which format a file is in, told the same way by both programs: its own
// mark, then its SAUCE record, then its extension; anything else is ours.
#include <algorithm>

#include "files/files.h"
#include "formats/formats.h"

namespace {

constexpr std::string_view kXbinMark = "XBIN\x1a";
constexpr std::size_t kReadChunk = 65535;           // the most one read moves
constexpr std::int64_t kFileBytesMost = 1LL << 30;  // far past any picture of 10,000 rows

struct FormatName {
  FileFormat Format;
  const char* Option;
  const char* Title;
};
constexpr FormatName kFormatNames[] = {
    {FileFormat::Block, "block", "block"},
    {FileFormat::Ansi, "ansi", "ANSI"},
    {FileFormat::Text, "text", "text"},
    {FileFormat::Xbin, "xbin", "XBin"},
    {FileFormat::BinaryText, "bin", "BinaryText"},
};

struct Extension {
  const char* Name;
  FileFormat Format;
};
constexpr Extension kExtensions[] = {
    {".ANS", FileFormat::Ansi}, {".ASC", FileFormat::Ansi}, {".NFO", FileFormat::Ansi},
    {".DIZ", FileFormat::Ansi}, {".ICE", FileFormat::Ansi}, {".XB", FileFormat::Xbin},
};

// The extension of the name's file part, in upper case; empty for none.
Text UpperExtension(const Text& name) {
  const std::size_t slash = name.find_last_of('/');
  const std::size_t dot = name.find_last_of('.');
  if (dot == Text::npos || (slash != Text::npos && dot < slash)) return {};
  return UpperText(name.substr(dot));
}

// The whole file, or false.
bool ReadWholeFile(const Text& name, std::string& bytes) {
  bytes.clear();
  FileHandle handle = kNoFile;
  OpenFileToRead(name, handle);
  if (FileError()) return false;
  const std::int64_t length = FileLength(handle);
  bool ok = length >= 0 && length <= kFileBytesMost;
  std::string chunk;
  for (std::int64_t left = length; ok && left > 0;) {
    chunk.assign(static_cast<std::size_t>(std::min<std::int64_t>(left, kReadChunk)), '\0');
    ReadString(handle, chunk);
    ok = !FileError();
    bytes += chunk;
    left -= static_cast<std::int64_t>(chunk.size());
  }
  CloseFile(handle);
  return ok;
}

}  // namespace

FileFormat DetectFormat(const Text& name, std::string_view bytes) {
  if (bytes.substr(0, kXbinMark.size()) == kXbinMark) return FileFormat::Xbin;
  const Text extension = UpperExtension(name);
  Sauce sauce;
  std::size_t contentEnd = 0;
  Text ignored;
  // A broken record still tells the format, whose reader then refuses it.
  // A .BIN is ours unless its record says BinaryText, the other .BIN.
  ReadSauce(bytes, sauce, contentEnd, ignored);
  if (sauce.Present && (extension != ".BIN" || sauce.DataType == kSauceBinaryText)) {
    if (sauce.DataType == kSauceXbin) return FileFormat::Xbin;
    if (sauce.DataType == kSauceBinaryText) return FileFormat::BinaryText;
    if (sauce.DataType == kSauceCharacter)
      return sauce.FileType == kSauceFileTypeAscii ? FileFormat::Text : FileFormat::Ansi;
  }
  for (const Extension& known : kExtensions)
    if (extension == known.Name) return known.Format;
  return FileFormat::Block;
}

FileFormat DetectFileFormat(const Text& name) {
  std::string bytes;
  if (!ReadWholeFile(name, bytes)) return FileFormat::Block;
  return DetectFormat(name, bytes);
}

const char* FormatOptionName(FileFormat format) {
  for (const FormatName& name : kFormatNames)
    if (name.Format == format) return name.Option;
  return "";
}

bool FormatOfOptionName(std::string_view option, FileFormat& format) {
  for (const FormatName& name : kFormatNames)
    if (option == name.Option) {
      format = name.Format;
      return true;
    }
  return false;
}

const char* FormatTitle(FileFormat format) {
  for (const FormatName& name : kFormatNames)
    if (name.Format == format) return name.Title;
  return "";
}

bool ReadPictureFile(const Text& typedName, const FileFormat* forced, Picture& picture, PictureRead& read,
                     Text& error) {
  picture = Picture{};
  read = PictureRead{};
  const Text name = BlockFileName(typedName);
  if (!FileExists(name)) {
    error = "File not found.";
    return false;
  }
  std::string bytes;
  // A block is read exactly as it always was, by the block reader alone.
  if (forced != nullptr && *forced == FileFormat::Block) return ReadBlockPicture(name, picture, error);
  if (!ReadWholeFile(name, bytes)) {
    error = "Error reading file.";
    return false;
  }
  read.Format = forced != nullptr ? *forced : DetectFormat(name, bytes);
  switch (read.Format) {
    case FileFormat::Block:
      return ReadBlockPicture(name, picture, error);
    case FileFormat::Ansi:
      return ReadAnsi(name, bytes, picture, read.Cut, error);
    case FileFormat::Text:
      return ReadText(name, bytes, picture, read.Cut, error);
    case FileFormat::Xbin:
      return ReadXbin(bytes, picture, read.Cut, error);
    case FileFormat::BinaryText:
      return ReadBinaryText(bytes, picture, read.Cut, error);
  }
  error = "Invalid file format.";
  return false;
}
