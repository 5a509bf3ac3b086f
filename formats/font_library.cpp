/*
 * Finds TheDraw fonts on disk and gathers them in a FontLibrary, which keeps the fonts that loaded
 * beside the messages for what was refused. AddFonts does the loading for both callers:
 * FindInstalledFonts runs it over the standard folders, and LoadNamedFont over one path, from
 * which it then picks a font. A bad file adds a message and does not stop the others.
 */
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "files/files.h"
#include "formats/formats.h"

namespace {

// A font file is small; anything past this is no font file.
constexpr std::int64_t kFontFileMost = std::int64_t{16} << 20;

// One ReadBlock count is 16 bits wide, so a longer file is read in pieces: 70,000 bytes go as
// 65,535 and then 4,465. The handle is closed on failure too, once it has opened.
bool ReadFontBytes(const Text& name, std::vector<std::uint8_t>& bytes) {
  FileHandle handle = kNoFile;
  OpenFileToRead(name, handle);
  if (FileError()) return false;
  const std::int64_t length = FileLength(handle);
  bool read = length >= 0 && length <= kFontFileMost;
  if (read) {
    bytes.resize(static_cast<std::size_t>(length));
    for (std::size_t at = 0; read && at < bytes.size();) {
      const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(bytes.size() - at, 0xFFFF));
      ReadBlock(handle, &bytes[at], count);
      read = !FileError();
      at += count;
    }
  }
  CloseFile(handle);
  return read;
}

// Its last name ends in ".tdf", in any case, after something else: a dot
// that starts the name (".tdf") makes a hidden file, not an extension.
bool IsFontFileName(const Text& path) {
  // Cutting the folders off first keeps a dot in a folder's name from passing for the extension.
  const std::size_t slash = path.rfind('/');
  const Text name = slash == Text::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == Text::npos || dot == 0) return false;
  Text extension = name.substr(dot);
  // tolower is undefined for negative values, so each character goes in as unsigned char.
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".tdf";
}

// The folder the running program sits in, from the kernel's own record.
Text ProgramFolder() {
  const Text program = ProgramPath();
  return program.empty() ? Text() : ParentFolder(program);
}

}  // namespace

std::vector<Text> FontFolders() {
  std::vector<Text> folders;
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_DATA_HOME is ignored and HOME is used instead.
  if (data && data[0] == '/') {
    folders.push_back(Text(data) + "/zentile/fonts");
  } else if (home && home[0]) {
    folders.push_back(Text(home) + "/.local/share/zentile/fonts");
  }
  const Text program = ProgramFolder();
  if (!program.empty()) {
    // A program in /usr/bin looks in /usr/share/zentile/fonts, then in /usr/bin/fonts.
    folders.push_back(ParentFolder(program) + "/share/zentile/fonts");
    folders.push_back(program + "/fonts");
  }
  return folders;
}

// The extension is checked only for files found in a folder; a file named directly is tried
// whatever it is called. Results are appended, so one library can collect several calls.
void AddFonts(const Text& fileOrFolder, FontLibrary& library) {
  std::vector<Text> files;
  if (IsFolder(fileOrFolder)) {
    for (const Text& path : RegularFilesIn(fileOrFolder))
      if (IsFontFileName(path)) files.push_back(path);
  } else {
    files.push_back(fileOrFolder);
  }
  for (const Text& name : files) {
    std::vector<std::uint8_t> bytes;
    if (!ReadFontBytes(name, bytes)) {
      library.Refused.push_back(name + ": cannot be read");
      continue;
    }
    FontFile file;
    Text error;
    if (!ReadFontFile(bytes, name, file, error)) {
      library.Refused.push_back(error);
      continue;
    }
    for (TheDrawFont& font : file.Fonts) library.Fonts.push_back({name, std::move(font)});
    // A file that reads well may still have refused some of its fonts.
    library.Refused.insert(library.Refused.end(), file.Refused.begin(), file.Refused.end());
  }
}

FontLibrary FindInstalledFonts() {
  FontLibrary library;
  for (const Text& folder : FontFolders()) {
    // Without this check AddFonts would take a missing folder for a file and record a refusal.
    if (IsFolder(folder)) AddFonts(folder, library);
  }
  return library;
}

bool LoadNamedFont(const Text& argument, FoundFont& found, Text& error) {
  Text file = argument, name;
  // A ":" names a font only where what is before it is a file.
  const std::size_t colon = argument.rfind(':');
  // For "a.tdf:Big" the file is a.tdf and the name BIG, unless a file of that whole name exists.
  if (colon != Text::npos && !PathExists(argument)) {
    file = argument.substr(0, colon);
    name = UpperText(argument.substr(colon + 1));
  }
  FontLibrary library;
  AddFonts(file, library);
  for (FoundFont& font : library.Fonts) {
    // With no name the first font is taken; among fonts of the same name, the first one wins.
    if (name.empty() || UpperText(font.Font.Name) == name) {
      found = std::move(font);
      return true;
    }
  }
  // The reader's own message is given only when nothing loaded; otherwise the name is what failed.
  if (!library.Refused.empty() && library.Fonts.empty()) {
    error = library.Refused.front();
  } else if (!name.empty()) {
    error = file + ": holds no font named \"" + argument.substr(colon + 1) + "\"";
  } else {
    error = file + ": holds no font";
  }
  return false;
}
