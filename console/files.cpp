/*
 * Performs no file I/O: no name exists, every size is -1, and opening sets the handle to kNoFile.
 * Reads leave the caller's buffer untouched, creating beside a file clears the returned name, and
 * FileError() always reports true.
 */
#include "console/files.h"
// TODO(files helper): replace stubs.
bool FileError() { return true; }
bool FileExists(const std::string&) { return false; }
std::int32_t FileSize(const std::string&) { return -1; }
void CreateFile(const std::string&) {}
void OpenFile(const std::string&, FileHandle& h) { h = kNoFile; }
void CloseFile(FileHandle) {}
void ReadBlock(FileHandle, void*, std::uint16_t) {}
void WriteBlock(FileHandle, const void*, std::uint16_t) {}
void ReadString(FileHandle, std::string&) {}
std::string ReadLine(FileHandle, std::string&) { return {}; }
void CreateFileBeside(const std::string&, std::string& f) { f.clear(); }
void ReplaceFile(const std::string&, const std::string&) {}
void DiscardFile(const std::string&) {}
