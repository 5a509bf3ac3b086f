// The block record and block files: a header word (width * 256 + height)
// and the cells, little-endian, nothing else.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "files/files.h"
#include "model/model.h"

int BlockWidth(const ScreenBlock& block) {
  if (block.Words.empty()) return 0;
  // Signed: a width byte of 128 or more gives a negative width, refused later.
  return static_cast<std::int16_t>(block.Words[0]) / 256;
}

int BlockHeight(const ScreenBlock& block) { return block.Words.empty() ? 0 : block.Words[0] & 0xFF; }

void SizeBlock(ScreenBlock& block, int width, int height) {
  const std::size_t cells = static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
  block.Words.assign(cells + 1, 0);
}

BlockReadResult ReadBlockFile(const Text& name, ScreenBlock& block) {
  const std::int32_t size = FileSize(name);
  if (size <= 0) return BlockReadResult::Empty;
  if (size > kMaxBlockFileSize) return BlockReadResult::TooLarge;

  // From here on the old block is gone, whatever happens.
  block.Words.assign(static_cast<std::size_t>((size - 2) / 2 + 1), 0);
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  FileHandle handle = kNoFile;
  OpenFileToRead(name, handle);
  bool failed = FileError();
  if (!failed) {
    ReadBlock(handle, bytes.data(), static_cast<std::uint16_t>(size));
    failed = FileError();
    CloseFile(handle);
    failed = failed || FileError();
  }
  if (failed) {
    block.Words.assign(1, 0);
    return BlockReadResult::ReadFailed;
  }
  // An odd last byte belongs to no cell.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    block.Words[i / 2] = static_cast<std::uint16_t>(bytes[i] | bytes[i + 1] << 8);
  if (bytes.size() == 1) block.Words[0] = bytes[0];

  const int width = BlockWidth(block);
  const int height = BlockHeight(block);
  if (width <= 0 || height == 0) {
    block.Words.assign(1, 0);
    return BlockReadResult::BadHeader;
  }
  // A file shorter than its header claims: the cells it lacks are empty.
  const std::size_t needed = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) + 1;
  if (block.Words.size() < needed) block.Words.resize(needed, 0);
  return BlockReadResult::Ok;
}

std::vector<std::uint8_t> BlockFileBytes(ScreenBlock& block, int width, int height) {
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (block.Words.size() < cells + 1) block.Words.resize(cells + 1, 0);
  block.Words[0] = static_cast<std::uint16_t>(width * 256 + height);
  std::vector<std::uint8_t> bytes(2 + 2 * cells);
  for (std::size_t i = 0; i <= cells; ++i) {
    bytes[2 * i] = static_cast<std::uint8_t>(block.Words[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<std::uint8_t>(block.Words[i] >> 8);
  }
  return bytes;
}

BlockWriteResult WriteBlockFile(const Text& name, ScreenBlock& block, int width, int height) {
  // The header holds each size in one byte; the editor never goes past 80 x 60.
  if (width < 1 || width > 255 || height < 1 || height > 255) return BlockWriteResult::CreateFailed;
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t count = 2 + 2 * cells;
  if (count > UINT16_MAX) return BlockWriteResult::CreateFailed;
  const std::vector<std::uint8_t> bytes = BlockFileBytes(block, width, height);
  switch (WriteWholeFile(name, bytes.data(), bytes.size())) {
    case WholeFileResult::Ok: return BlockWriteResult::Ok;
    case WholeFileResult::CreateFailed: return BlockWriteResult::CreateFailed;
    case WholeFileResult::WriteFailed: return BlockWriteResult::WriteFailed;
  }
  return BlockWriteResult::WriteFailed;
}
