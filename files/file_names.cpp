// DOS names on a case-sensitive file system. Both programs upper-case their
// command line, so PIC.BIN has to find pic.bin; a backslash separates
// components as it does under DOS.
#include <dirent.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "files/files.h"

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Only A-Z and a-z fold: CP437 bytes above 127 have no case we could trust.
bool SameIgnoringCase(const std::string& a, const char* b) {
  std::size_t i = 0;
  for (; i < a.size() && b[i] != '\0'; ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return i == a.size() && b[i] == '\0';
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

// The entry of `directory` spelled like `component` but for case. Of several,
// the first in byte order, so the choice never depends on directory order.
std::string MatchInDirectory(const std::string& directory, const std::string& component) {
  DIR* listing = opendir(directory.empty() ? "." : directory.c_str());
  if (listing == nullptr) return component;
  std::string best;
  bool found = false;
  while (const dirent* entry = readdir(listing)) {
    if (!SameIgnoringCase(component, entry->d_name)) continue;
    if (!found || best.compare(entry->d_name) > 0) best = entry->d_name;
    found = true;
  }
  closedir(listing);
  return found ? best : component;
}

}  // namespace

std::string ResolveFileName(const std::string& name) {
  std::string path = name;
  for (char& c : path)
    if (c == '\\') c = '/';

  std::string resolved;
  std::size_t start = 0;
  if (!path.empty() && path[0] == '/') {
    resolved.push_back('/');
    start = 1;
  }
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string component = path.substr(start, end - start);
    std::string chosen = component;
    if (!component.empty() && component != "." && component != ".." && !Exists(resolved + component))
      chosen = MatchInDirectory(resolved, component);
    resolved += chosen;
    if (end < path.size()) resolved += '/';
    start = end + 1;
  }
  return resolved;
}
