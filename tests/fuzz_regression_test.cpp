// Inputs the fuzzers once found faults with, replayed on every test run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "support/fuzz_targets.h"

TEST(FuzzRegression, SavedInputsRunCleanly) {
  const std::filesystem::path root = std::filesystem::path(ZEN_FIXTURES) / "fuzz";
  int replayed = 0;
  for (const char* name : {"block_file", "read_line", "ansi", "key_decoder", "command_line", "text_import"}) {
    const FuzzTarget target = FindFuzzTarget(name);
    ASSERT_NE(target, nullptr) << name;
    const std::filesystem::path folder = root / name;
    if (!std::filesystem::exists(folder)) continue;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      target(bytes.data(), bytes.size());
      ++replayed;
    }
  }
  EXPECT_GT(replayed, 0);
}
