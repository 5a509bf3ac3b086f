// The file menu: the file-name prompt, the save of a selected rectangle and
// the load of a block file at the cursor.
#include <algorithm>
#include <cstddef>

#include "editor/editor.h"

namespace {

const Text kNameLabel = "FileName: ";
const Text kCreateFailed = "Error creating file.  Any key...                ";
const Text kDiskError = "DISK ERROR!  File not saved.  Any key to continue . . .    ";

constexpr int kFieldLength = 40;   // characters of the name field
constexpr int kFieldColumn = 11;   // just after the label

// Shows a message on the bottom line and waits for any key.
void WaitAfterMessage(EditorState& s, const Text& message, Attribute attribute) {
  PrintAt(message, StatusRow(s.Geometry), 1, attribute);
  FocusOnBottomLine(s, message);
  ReadKey();
}

void Save(EditorState& s) {
  if (PromptFileName(s) && SelectRectangle(s)) {
    const Selection& r = s.Selection;
    SaveBlock(s, r.Row1, r.Column1, r.Row2, r.Column2);
  }
}

void Load(EditorState& s) {
  if (!PromptFileName(s)) return;
  RestoreBottomRow(s);
  LoadBlock(s);
  SaveBottomRow(s);  // so that the saved row holds what the load placed there
}

constexpr MenuItem kFileItems[] = {{"F1-Save", kKeyF1, Save}, {"F2-Load", kKeyF2, Load}};

void AskFileOperation(EditorState& s) {
  BlankBottomLine(s);
  RunMenu(s, kFileMenu);
}

}  // namespace

const Menu kFileMenu = {"", kFileItems, "  ", ""};

void FileMenu(EditorState& s) { OnBottomLine(s, AskFileOperation); }

bool PromptFileName(EditorState& s) {
  PrintAt(kNameLabel, StatusRow(s.Geometry), 1, kAttrNormal);
  Text field(kFieldLength, ' ');
  std::copy_n(s.FileName.begin(), std::min<std::size_t>(s.FileName.size(), kFieldLength), field.begin());
  PrintAt(field, StatusRow(s.Geometry), kFieldColumn, kAttrNormal);
  // A name from the command line may be longer than the field, and the
  // position then starts beyond it.
  std::size_t position = s.FileName.size();
  const auto type = [&](int key) {
    position = std::min<std::size_t>(position + 1, kFieldLength);
    field[position - 1] = static_cast<char>(key);
    PrintAt(field, StatusRow(s.Geometry), kFieldColumn, kAttrNormal);
  };
  for (;;) {
    // The whole field where there is room for it, and the place typed at.
    const int at = kFieldColumn + static_cast<int>(std::min<std::size_t>(position, kFieldLength - 1));
    SetFocusArea(StatusRow(s.Geometry), at, StatusRow(s.Geometry), 1, StatusRow(s.Geometry), kFieldColumn + kFieldLength - 1);
    const InputEvent input = ReadInput();
    if (input.Kind == InputKind::Paste) {
      // Taken as typed, but a line end in it is no Enter: what was pasted
      // is looked at before it is used.
      for (const char byte : input.Pasted)
        if (byte >= 32 && byte <= 126) type(byte);
      continue;
    }
    if (input.Kind != InputKind::Key) continue;
    const KeyCode key = input.Key;
    if (key == kKeyEnter) {
      s.FileName = TrimText(field);
      PrepareCrashRescue(s);
      return true;
    }
    if (key == kKeyEsc) return false;
    if (key >= 32 && key <= 126) {
      type(key);
    } else if (key == kKeyBackspace) {
      if (position == 0) position = 1;
      if (position <= kFieldLength) field[position - 1] = ' ';
      PrintAt(field, StatusRow(s.Geometry), kFieldColumn, kAttrNormal);
      --position;
    }
  }
}

void SaveBlock(EditorState& s, int top, int left, int bottom, int right) {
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
  if (result == BlockWriteResult::CreateFailed) {
    Beep();
    WaitAfterMessage(s, kCreateFailed, kAttrPrompt);
    return;
  }
  BlankBottomLine(s);
  if (result == BlockWriteResult::WriteFailed) {
    Beep();
    WaitAfterMessage(s, kDiskError, kAttrPrompt);
  } else {
    WaitAfterMessage(s,
                     s.FileName + " saved. Size = " + IntToText(width) + "W X " + IntToText(height) +
                         "H.  Any key . . .",
                     kAttrNormal);
  }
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
