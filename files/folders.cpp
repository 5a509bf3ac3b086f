// What a folder holds, and where the running program sits, by the system's
// own names: no DOS name look-up, no wildcards. The C++ library's filesystem
// would do the same, but it brings its whole locale and stream machinery
// into both programs, and the editor's start pays for every page of it.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/files.h"

namespace {

bool StatOf(const std::string& path, struct stat& info) { return !path.empty() && stat(path.c_str(), &info) == 0; }

}  // namespace

bool IsFolder(const std::string& path) {
  struct stat info {};
  return StatOf(path, info) && S_ISDIR(info.st_mode);
}

bool PathExists(const std::string& path) {
  struct stat info {};
  return StatOf(path, info);
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string ParentFolder(const std::string& path) {
  const std::size_t start = path.find_first_not_of('/');
  if (start == std::string::npos) return path;  // the root is its own parent
  std::size_t end = path.find_last_not_of('/');
  const std::size_t slash = path.find_last_of('/', end);
  if (slash == std::string::npos) return std::string();
  end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? path.substr(0, start) : path.substr(0, end + 1);
}

std::vector<std::string> RegularFilesIn(const std::string& folder) {
  std::vector<std::string> files;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return files;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat info {};
    const std::string path = JoinPath(folder, name);
    if (StatOf(path, info) && S_ISREG(info.st_mode)) files.push_back(path);
  }
  closedir(listing);
  std::sort(files.begin(), files.end());
  return files;
}

std::string ProgramPath() {
  char path[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  // A full buffer may be a cut name: none rather than a wrong one.
  if (length <= 0 || static_cast<std::size_t>(length) >= sizeof path) return std::string();
  return std::string(path, static_cast<std::size_t>(length));
}
