#include "support/headless_run.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

std::unique_ptr<EditorState> RunEditorKeys(const std::string& tail, std::initializer_list<KeyCode> keys,
                                           int displayCode) {
  InstallHeadless(displayCode);
  for (KeyCode key : keys) HeadlessPushKey(key);
  SetCommandTail(tail);
  auto state = std::make_unique<EditorState>();
  RunZentile(*state);
  return state;
}

std::string ScreenRowText(int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) text += static_cast<char>(ShownCellAt(row, column).Character);
  return text;
}

void PushText(const std::string& text) {
  for (unsigned char c : text) HeadlessPushKey(static_cast<KeyCode>(c));
}

TempDir::TempDir() {
  char pattern[] = "/tmp/zentest.XXXXXX";
  const char* made = mkdtemp(pattern);
  path_ = made ? made : "/tmp";
  previous_ = std::filesystem::current_path().string();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  // Read-only files and directories made by a test must not stop the clean-up.
  for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::string full = path_ + "/" + name;
  std::ofstream out(full, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ + "/" + name, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}
