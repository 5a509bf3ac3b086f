// The file menu: the file-name prompt, the save of a selected rectangle and
// the load of a block file at the cursor.
#include <algorithm>
#include <cstddef>

#include "editor/editor.h"

namespace {

constexpr std::string_view kNameLabel = "FileName: ";
constexpr std::string_view kCreateFailed = "Error creating file.  Any key...                ";
constexpr std::string_view kDiskError = "DISK ERROR!  File not saved.  Any key to continue . . .    ";

constexpr int kFieldLength = 40;   // characters of the name field

// The SAUCE record's three text fields, each a prompt of its own.
constexpr int kTitleLength = 35;
constexpr int kAuthorLength = 20;
constexpr int kGroupLength = 20;

// The most a block file's header can say.
constexpr int kBlockColumnsMost = 127;
constexpr int kBlockRowsMost = 255;

// Shows a message on the bottom line and waits for any key.
void WaitAfterMessage(EditorState& s, const Text& message, Attribute attribute) {
  PrintAt(message, StatusRow(s.Geometry), 1, attribute);
  FocusOnBottomLine(s, message);
  ReadKey();
}

void ConfirmReplace(EditorState&) {}
constexpr MenuItem kReplaceItems[] = {{"", 'Y', ConfirmReplace}, {"", 'y', ConfirmReplace}};

// Whether the file is one of ours: a block by its name and contents that
// the block reader takes, exactly as long as its header says (any two bytes
// make a header, a line of text too). Replacing one is what a save always did.
bool IsBlockFile(const Text& name) {
  if (DetectFileFormat(name) != FileFormat::Block) return false;
  ScreenBlock block;
  if (ReadBlockFile(name, block) != BlockReadResult::Ok) return false;
  const std::int64_t cells = static_cast<std::int64_t>(BlockWidth(block)) * BlockHeight(block);
  return FileSize(name) == 2 + 2 * cells;
}

// True when the save may go ahead: the name is free, a block file of ours,
// or the page's own file written back in its own format; else the question.
bool MayReplace(EditorState& s, bool ownFormatBack) {
  if (!FileExists(s.FileName) || IsBlockFile(s.FileName)) return true;
  if (ownFormatBack && s.FileName == s.SavedName) return true;
  const Text lead = "Replace " + s.FileName + " (Y/N)?";
  const Menu question = {lead, kReplaceItems, "", "", true};
  BlankBottomLine(s);
  const KeyCode key = RunMenu(s, question);
  return key == 'Y' || key == 'y';
}

// The page is now what the file holds: the title loses its mark, and F9 F3
// writes back there silently.
void PageSaved(EditorState& s) {
  MarkHistorySaved(s.History);
  s.SauceEdited = false;
  s.SavedName = s.FileName;
}

void ShowSaveResult(EditorState& s, WholeFileResult result, int width, int height) {
  if (result == WholeFileResult::CreateFailed) {
    Beep();
    WaitAfterMessage(s, Text(kCreateFailed), kAttrPrompt);
    return;
  }
  BlankBottomLine(s);
  if (result == WholeFileResult::WriteFailed) {
    Beep();
    WaitAfterMessage(s, Text(kDiskError), kAttrPrompt);
    return;
  }
  WaitAfterMessage(s, s.FileName + " saved. Size = " + IntToText(width) + "W X " + IntToText(height) + "H.  Any key . . .",
                   kAttrNormal);
}

// F9 F3: the whole page, every row and column, in the page's format.
void SavePage(EditorState& s) {
  if (!PromptFileName(s)) return;
  const PageFormat format = SaveFormatFor(s, s.FileName);
  const bool ownFormat = format == s.Format;
  if (!MayReplace(s, ownFormat)) return;
  RestoreBottomRow(s);
  if (format == PageFormat::Block) {
    if (SaveBlock(s, 1, 1, PageRows(s.Geometry), s.Geometry.Width)) {
      PageSaved(s);
      s.Format = PageFormat::Block;
    }
    return;
  }
  std::string bytes;
  Text error;
  if (!PageFileBytes(s, format, bytes, error)) {
    Beep();
    WaitAfterMessage(s, error + "  Any key . . .", kAttrPrompt);
    return;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  const WholeFileResult result = IsStreamTarget(s.FileName) ? WriteStraightThrough(s.FileName, data, bytes.size())
                                                            : WriteWholeFile(s.FileName, data, bytes.size());
  if (result == WholeFileResult::Ok) {
    PageSaved(s);
    s.Format = format;
  }
  const Picture written = PagePicture(s, false);
  ShowSaveResult(s, result, written.Width, written.Height);
}

// One SAUCE text field edited on the bottom line; false for Esc. A changed
// field makes the page's record one to write.
bool PromptSauceField(EditorState& s, const Text& label, Text& value, int length) {
  Text field = value;
  if (!PromptField(s, label, field, length, true)) return false;
  if (field != value) {
    value = field;
    s.SauceEdited = true;
    s.PageSauce.Present = true;
  }
  return true;
}

// F9 F4: title, author and group, written with the next save; Esc at one
// keeps the fields before it.
void EditSauce(EditorState& s) {
  Sauce& sauce = s.PageSauce;
  if (!PromptSauceField(s, "Title: ", sauce.Title, kTitleLength)) return;
  if (!PromptSauceField(s, "Author: ", sauce.Author, kAuthorLength)) return;
  PromptSauceField(s, "Group: ", sauce.Group, kGroupLength);
}

void Save(EditorState& s) {
  if (PromptFileName(s) && SelectRectangle(s)) {
    const Selection& r = s.Selection;
    const int width = r.Column2 - r.Column1 + 1;
    const int height = r.Row2 - r.Row1 + 1;
    if (width > kBlockColumnsMost || height > kBlockRowsMost) {
      // The header holds no more; nothing is written.
      Beep();
      BlankBottomLine(s);
      WaitAfterMessage(s,
                       "Too large for a block: " + IntToText(width) + "W X " + IntToText(height) +
                           "H, at most 127W X 255H.  Any key . . .",
                       kAttrPrompt);
      return;
    }
    if (!MayReplace(s, false)) return;
    SaveBlock(s, r.Row1, r.Column1, r.Row2, r.Column2);
  }
}

void Load(EditorState& s) {
  if (!PromptFileName(s)) return;
  RestoreBottomRow(s);
  LoadBlock(s);
  SaveBottomRow(s);  // so that the saved row holds what the load placed there
}

constexpr MenuItem kFileItems[] = {{"F1-Save", kKeyF1, Save},
                                   {"F2-Load", kKeyF2, Load},
                                   {"F3-Save Page", kKeyF3, SavePage},
                                   {"F4-SAUCE", kKeyF4, EditSauce}};

void AskFileOperation(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kFileMenu);
}

}  // namespace

const Menu kFileMenu = {"", kFileItems, "  ", ""};

void FileMenu(EditorState& s) { OnBottomLine(s, AskFileOperation); }

bool PromptFileName(EditorState& s) {
  if (!PromptField(s, Text(kNameLabel), s.FileName, kFieldLength, false)) return false;
  // A crash writes the page under the names that this one gives.
  PrepareCrashRescue(s);
  return true;
}

bool PromptField(EditorState& s, const Text& label, Text& value, int length, bool cp437) {
  const std::size_t fieldLength = static_cast<std::size_t>(length);
  const int fieldColumn = static_cast<int>(label.size()) + 1;  // just after the label
  PrintAt(label, StatusRow(s.Geometry), 1, kAttrNormal);
  Text field(fieldLength, ' ');
  std::copy_n(value.begin(), std::min<std::size_t>(value.size(), fieldLength), field.begin());
  PrintAt(field, StatusRow(s.Geometry), fieldColumn, kAttrNormal);
  // A name from the command line may be longer than the field, and the
  // position then starts beyond it.
  std::size_t position = value.size();
  const auto type = [&](int key) {
    position = std::min<std::size_t>(position + 1, fieldLength);
    field[position - 1] = static_cast<char>(key);
    PrintAt(field, StatusRow(s.Geometry), fieldColumn, kAttrNormal);
  };
  // A name takes printable ASCII; a SAUCE text any CP437 character.
  const auto typable = [&](int key) { return (key >= 32 && key <= 126) || (cp437 && key >= 128 && key <= 255); };
  for (;;) {
    // The whole field where there is room for it, and the place typed at.
    const int at = fieldColumn + static_cast<int>(std::min<std::size_t>(position, fieldLength - 1));
    SetFocusArea(StatusRow(s.Geometry), at, StatusRow(s.Geometry), 1, StatusRow(s.Geometry),
                 fieldColumn + static_cast<int>(fieldLength) - 1);
    const InputEvent input = ReadInput();
    if (input.Kind == InputKind::Paste) {
      // Taken as typed, but a line end in it is no Enter: what was pasted
      // is looked at before it is used.
      for (const char byte : input.Pasted)
        if (typable(static_cast<std::uint8_t>(byte))) type(static_cast<std::uint8_t>(byte));
      continue;
    }
    if (input.Kind != InputKind::Key) continue;
    const KeyCode key = input.Key;
    if (key == kKeyEnter) {
      value = TrimText(field);
      return true;
    }
    if (key == kKeyEsc) return false;
    if (typable(key)) {
      type(key);
    } else if (key == kKeyBackspace) {
      if (position == 0) position = 1;
      if (position <= fieldLength) field[position - 1] = ' ';
      PrintAt(field, StatusRow(s.Geometry), fieldColumn, kAttrNormal);
      --position;
    }
  }
}

bool SaveBlock(EditorState& s, int top, int left, int bottom, int right) {
  const int width = right - left + 1;
  const int height = bottom - top + 1;
  Clipboard& clip = s.Clipboard;
  clip.Width = width;
  clip.Height = height;
  SizeBlock(clip.Block, width, height);
  RestoreBottomRow(s);
  CopyRectOut(s, top, left, bottom, right, clip.Block.Words.data() + 1);
  // The writer puts the header word into element 0. It writes beside the old
  // file and replaces it only when every byte is out, so a failure keeps it.
  const BlockWriteResult result = WriteBlockFile(s.FileName, clip.Block, width, height);
  ShowSaveResult(s,
                 result == BlockWriteResult::CreateFailed  ? WholeFileResult::CreateFailed
                 : result == BlockWriteResult::WriteFailed ? WholeFileResult::WriteFailed
                                                           : WholeFileResult::Ok,
                 width, height);
  return result == BlockWriteResult::Ok;
}

void LoadBlock(EditorState& s) {
  Clipboard& clip = s.Clipboard;
  switch (ReadBlockFile(s.FileName, clip.Block)) {
    case BlockReadResult::Empty:
    case BlockReadResult::TooLarge:
      return;  // nothing read: the page and the Clipboard stay as they were
    case BlockReadResult::ReadFailed:
      Beep();
      [[fallthrough]];
    case BlockReadResult::BadHeader:
      // The reader left an empty block; the size fields must agree with it.
      clip.Width = 0;
      clip.Height = 0;
      return;
    case BlockReadResult::Ok:
      break;
  }
  const int width = BlockWidth(clip.Block);
  const int height = BlockHeight(clip.Block);
  const auto needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1;
  // The reader promises the cells; a short array would make Paste read past it.
  if (width <= 0 || height <= 0 || clip.Block.Words.size() < needed) {
    clip.Width = 0;
    clip.Height = 0;
    return;
  }
  clip.Width = width;
  clip.Height = height;
  int bottom = s.CursorRow + height - 1;
  int right = s.CursorColumn + width - 1;
  CopyRectIn(s, s.CursorRow, s.CursorColumn, bottom, right, clip.Block.Words.data() + 1);
}
