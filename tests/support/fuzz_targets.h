// Each fuzz target is a plain function, so that the libFuzzer drivers and the
// regression test over the saved crash inputs run the very same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

void FuzzBlockFile(const std::uint8_t* data, std::size_t size);
void FuzzReadLine(const std::uint8_t* data, std::size_t size);
void FuzzAnsi(const std::uint8_t* data, std::size_t size);
void FuzzKeyDecoder(const std::uint8_t* data, std::size_t size);
void FuzzCommandLine(const std::uint8_t* data, std::size_t size);
void FuzzTextImport(const std::uint8_t* data, std::size_t size);
void FuzzExport(const std::uint8_t* data, std::size_t size);
void FuzzCharacterSets(const std::uint8_t* data, std::size_t size);

// The target of that name, or nullptr; and how many there are.
using FuzzTarget = void (*)(const std::uint8_t* data, std::size_t size);
FuzzTarget FindFuzzTarget(const std::string& name);
int FuzzTargetCount();
