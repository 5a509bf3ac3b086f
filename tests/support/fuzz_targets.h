// Each fuzz target is a plain function, so that the libFuzzer drivers and the
// regression test over the saved crash inputs run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// One function per name of tests/fuzz/targets.txt: block_file is FuzzBlockFile.
#define ZEN_FUZZ_TARGET_ENTRY(name, function) void function(const std::uint8_t* data, std::size_t size);
#include "fuzz_target_list.h"
#undef ZEN_FUZZ_TARGET_ENTRY

// The target of that name, or nullptr; and how many there are.
using FuzzTarget = void (*)(const std::uint8_t* data, std::size_t size);
FuzzTarget FindFuzzTarget(const std::string& name);
int FuzzTargetCount();
