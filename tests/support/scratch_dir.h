// A directory of its own for one test or benchmark, gone with everything in
// it when the object goes. Unlike TempDir it leaves the current directory
// alone: the programs under test are started in it through WorkDir.
#pragma once

#include <string>

class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return path_; }
  // Writes the file and returns its full path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // The whole file; empty when it cannot be read.
  std::string Read(const std::string& name) const;

 private:
  std::string path_;
};
