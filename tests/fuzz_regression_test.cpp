// Inputs the fuzzers once found faults with, replayed on every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/fuzz_targets.h"

// The names in tests/fuzz/targets.txt, the one list of the fuzz targets.
std::vector<std::string> TargetNames() {
  // A file that cannot be opened gives no lines, so the list comes back empty and the count check
  // in the first test fails.
  std::ifstream in(ZEN_FUZZ_TARGETS);
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.push_back(line);
  return names;
}

// The build makes the functions' table from the same list, so a name
// without its function does not link; what is left to check is that every
// target starts from saved inputs, and that the look-up knows only the list.
TEST(FuzzRegression, EveryListedTargetHasItsFunctionAndItsSavedInputs) {
  const std::vector<std::string> names = TargetNames();
  EXPECT_EQ(static_cast<int>(names.size()), FuzzTargetCount());
  for (const std::string& name : names) {
    EXPECT_NE(FindFuzzTarget(name), nullptr) << name;
    const std::filesystem::path folder = std::filesystem::path(ZEN_FIXTURES) / "fuzz" / name;
    EXPECT_TRUE(std::filesystem::is_directory(folder) && !std::filesystem::is_empty(folder)) << folder;
  }
  for (const char* unknown : {"", "Block_File", "block_file ", "fuzz_ansi"}) EXPECT_EQ(FindFuzzTarget(unknown), nullptr) << unknown;
}

TEST(FuzzRegression, SavedInputsRunCleanly) {
  const std::filesystem::path root = std::filesystem::path(ZEN_FIXTURES) / "fuzz";
  int replayed = 0;
  for (const std::string& name : TargetNames()) {
    const FuzzTarget target = FindFuzzTarget(name);
    ASSERT_NE(target, nullptr) << name;
    const std::filesystem::path folder = root / name;
    // A target may have no saved inputs yet, and directory_iterator would throw on a missing
    // folder.
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      target(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  // With a wrong fixture path every folder would be skipped, and the test would pass without
  // replaying anything.
  EXPECT_GT(replayed, 0);
}
