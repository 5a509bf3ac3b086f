// File services. They sit below the model (block files use them), so they
// have a folder of their own below it.
//
// One error state per process: every operation clears it when it starts and
// sets it when it fails; callers ask FileError() right after each step.
// Nothing here throws, prompts or lets a signal end the program.
#pragma once

#include <sys/types.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

using FileHandle = std::int16_t;  // -1: no file
constexpr FileHandle kNoFile = -1;
// Names run to the system's own limit; PATH_MAX counts the final NUL.
constexpr int kMaxFileName = PATH_MAX - 1;

// ---------------------------------------------------------------------------
// files.cpp: the operations
// ---------------------------------------------------------------------------

// True when the most recent file operation failed.
bool FileError();
// The one owner of SIGPIPE and SIGXFSZ: a write to a closed pipe or past the
// file size limit fails like any other instead of ending the program. Every
// operation here calls it; the terminal front calls it for its own writes.
void IgnoreWriteSignals();
// Find-first: a directory never counts, a hidden file does, wildcards answer
// for their first match. "Not found" is false with no error; a missing
// directory or bad name is false with the error set.
bool FileExists(const std::string& name);
// Size in bytes of the first match, -1 on any failure.
std::int32_t FileSize(const std::string& name);
// Opens an existing file for reading and writing; -1 stored on failure.
// A file without write permission counts as read-only for every user.
void OpenFile(const std::string& name, FileHandle& handle);
// Opens an existing regular file for reading only: what may be read loads,
// whoever owns it and whatever its mode.
void OpenFileToRead(const std::string& name, FileHandle& handle);
// Handles 0 to 4 are refused and left open.
void CloseFile(FileHandle handle);
// A count of 0 fails; fewer bytes than asked fails.
void ReadBlock(FileHandle handle, void* address, std::uint16_t count);
void WriteBlock(FileHandle handle, const void* address, std::uint16_t count);
// ReadBlock of buffer.size() bytes into the buffer's storage.
void ReadString(FileHandle handle, std::string& buffer);
// Reads up to buffer.size() bytes into the buffer and returns the next line
// without its line end. A line ends at CR (an LF right after it is skipped)
// or at a lone LF; one trailing Ctrl-Z is dropped. Fails at end of file
// (empty line) and when no line end lies within buffer.size() bytes.
std::string ReadLine(FileHandle handle, std::string& buffer);
// Where the next read starts, in bytes from the file's start; -1 on failure.
std::int64_t FilePosition(FileHandle handle);
// Moves past the rest of the line being read and its line end (as ReadLine
// ends lines), in large reads however long the line is. False when the file
// ended first (no error then) or a read failed.
bool SkipLine(FileHandle handle);
// The size of an open file in bytes, past 2 GiB too; -1 on failure.
std::int64_t FileLength(FileHandle handle);

// Writing a file safely: the new bytes go into a fresh file beside the target
// and replace it only when all of them are written. A symbolic link is
// followed to its target, which a save creates when it is missing, but only
// where the kernel's rule for links in sticky world-writable directories
// would follow it: another user's link there is refused as access denied.
// CreateFileBeside refuses, before anything is written, a read-only or
// foreign file, a bad path, a bad name and a directory that takes no new
// file; it stores the fresh file's name, picked by the C library.
// ReplaceFile moves it over the target keeping owner and mode; a file with
// other hard links, in a directory we may not write, or owned by
// someone else is instead written in place. DiscardFile removes it.
void CreateFileBeside(const std::string& name, std::string& freshName);
void ReplaceFile(const std::string& freshName, const std::string& name);
void DiscardFile(const std::string& freshName);

// ---------------------------------------------------------------------------
// whole_file.cpp: a whole file in one safe step
// ---------------------------------------------------------------------------

enum class WholeFileResult {
  Ok,
  CreateFailed,  // nothing written, any old file untouched
  WriteFailed,   // any old file untouched
};
// Writes the bytes beside the file and moves them over it once all are
// written. No byte need be written: an empty string gives an empty file.
WholeFileResult WriteWholeFile(const std::string& name, const std::uint8_t* bytes, std::size_t count);
// Whether the name is a device, a FIFO, a socket or a terminal rather than a
// file: something that exists but is neither a regular file nor a directory,
// or a link under /dev/ or /proc/ (/dev/stdout may stand for a file the
// shell opened). Such a thing is written into, never replaced.
bool IsStreamTarget(const std::string& name);
// Writes the bytes into what the name opens, as it is: no file is created,
// truncated or replaced.
WholeFileResult WriteStraightThrough(const std::string& name, const std::uint8_t* bytes, std::size_t count);

// ---------------------------------------------------------------------------
// folders.cpp: what a folder holds, by the system's own names
// ---------------------------------------------------------------------------
// These leave the error state alone: a folder that cannot be read holds
// nothing, and a path that cannot be looked at is not there.

// Whether the path is a folder, links followed.
bool IsFolder(const std::string& path);
// Whether anything at all is at the path, links followed.
bool PathExists(const std::string& path);
// The name in the folder: one slash between them.
std::string JoinPath(const std::string& folder, const std::string& name);
// The folder a path's last name is in, without a trailing slash: "/usr/bin"
// of "/usr/bin/zentile", "/" of "/zentile" and of "/", "" of "zentile".
std::string ParentFolder(const std::string& path);
// The regular files in a folder, links followed, as paths joined to the
// folder, sorted bytewise.
std::vector<std::string> RegularFilesIn(const std::string& folder);
// The running program's file as the kernel records it; "" when unknown.
std::string ProgramPath();

// ---------------------------------------------------------------------------
// file_names.cpp: DOS names on a case-sensitive file system
// ---------------------------------------------------------------------------

// Backslash separates components as a slash does. Every component that does
// not exist as written is matched case-insensitively in its directory; a
// component with no match keeps its spelling. The result names the file the
// operations act on.
std::string ResolveFileName(const std::string& name);

// ---------------------------------------------------------------------------
// new_file.cpp: a file under a name nobody holds
// ---------------------------------------------------------------------------

enum class NewFileResult {
  Written,  // the bytes are on the disk under the name
  Taken,    // the name exists already (a file, directory, FIFO or link): nothing written
  Refused,  // nothing can be written there (no directory, no permission, disk full)
};
// Writes a new file at the path as the system spells it (no DOS name look-up),
// never over anything that holds the name, even if it appears meanwhile, and
// never through a link. The file has exactly the mode (the umask does not
// apply) from the moment anyone could see it. Leaves no partial file behind.
// Leaves the error state alone: the rescue asks only where the page went.
NewFileResult WriteNewFile(const std::string& path, const unsigned char* bytes, std::size_t count, mode_t mode);
// WriteNewFile's way where the file system has no unnamed files: a hidden
// file of its own beside the target, under a random name, given the name in
// a step that never replaces, then removed. The same promises hold.
NewFileResult WriteNewFileThroughHiddenFile(const std::string& path, const unsigned char* bytes, std::size_t count,
                                            mode_t mode);
// Async-signal-safe: removes a half-written stand-in file of a WriteNewFile
// that a signal cut short (there is one only on systems without unnamed files).
void RemoveUnfinishedFile();
