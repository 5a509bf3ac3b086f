/*
 * Checks the in-memory block, one header word followed by a 16-bit word per cell, and its trip to
 * disk and back through WriteBlockFile and ReadBlockFile. Two tests work on a ScreenBlock alone;
 * the rest own a TempDir, where the bare file names they pass resolve. NumberedBlock makes cells
 * that betray a shift, and FileBytes makes files with a chosen header and payload length. Result
 * codes are checked along with side effects, because a failed call also has to leave the old file
 * or the caller's block in a fixed condition.
 */
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files.h"
#include "model/model.h"
#include "support/headless_run.h"

namespace {

using namespace std::string_literals;

// A block whose cells are numbered, so a misplaced cell shows.
ScreenBlock NumberedBlock(int width, int height) {
  ScreenBlock block;
  SizeBlock(block, width, height);
  // Numbering starts at 1 because word 0 is the header, which stays 0 here. Even 80 x 60 keeps the
  // values distinct: the last cell is 0x1E00 + 4800 = 0x30C0.
  for (std::size_t i = 1; i < block.Words.size(); ++i) block.Words[i] = static_cast<std::uint16_t>(0x1E00 + i);
  return block;
}

// cellBytes counts bytes, not cells, so a case can end in half a cell or pass the size limit by
// one.
std::string FileBytes(std::uint8_t height, std::uint8_t width, std::size_t cellBytes) {
  // Height comes first because the header is a little-endian word, width * 256 + height. The
  // braces make a string of two characters; parentheses would mean a count and a fill character.
  std::string bytes{static_cast<char>(height), static_cast<char>(width)};
  for (std::size_t i = 0; i < cellBytes; ++i) bytes += static_cast<char>('a' + i % 26);
  return bytes;
}

class BlockFiles : public ::testing::Test {
 protected:
  // A block the readers must leave alone or replace, never half-fill.
  ScreenBlock Previous() const { return NumberedBlock(3, 2); }
  // gtest builds a new fixture for each test, so the directory entry counts below start from
  // nothing.
  TempDir dir_;
};

TEST(ScreenBlock, HeaderGivesSignedWidthAndHeight) {
  struct Case {
    std::uint16_t Header;
    int Width, Height;
  };
  // The expected width is the signed header divided by 256 and rounded toward zero, not the high
  // byte: 0x8001 is -32767 and gives -127, where a shift would give -128, and 0xFF05 is -251 and
  // gives 0. The height is the low byte, unsigned.
  constexpr Case kCases[] = {
      {0x1405, 20, 5}, {0x503C, 80, 60}, {0x7FFF, 127, 255}, {0x8001, -127, 1},
      {0xFF05, 0, 5},  {0x0001, 0, 1},   {0x0100, 1, 0},     {0x0000, 0, 0},
  };
  for (const Case& c : kCases) {
    ScreenBlock block{{c.Header}};
    EXPECT_EQ(BlockWidth(block), c.Width) << std::hex << c.Header;
    EXPECT_EQ(BlockHeight(block), c.Height) << std::hex << c.Header;
  }
  EXPECT_EQ(BlockWidth(ScreenBlock{}), 0);
  EXPECT_EQ(BlockHeight(ScreenBlock{}), 0);
}

TEST(ScreenBlock, SizeBlockZeroFillsTheCellsAndHeader) {
  ScreenBlock block = NumberedBlock(4, 4);
  // 20 * 5 cells and the header make 101 words. The 17 words of the 4 x 4 block must not keep
  // their old numbers.
  SizeBlock(block, 20, 5);
  EXPECT_EQ(block.Words, std::vector<std::uint16_t>(101, 0));
  // A negative width means no cells; -3 * 5 must not reach the vector as a huge unsigned size.
  SizeBlock(block, -3, 5);
  EXPECT_EQ(block.Words.size(), 1u);
}

TEST_F(BlockFiles, WriterBytesAreHeightWidthThenCellsLittleEndian) {
  ScreenBlock block = NumberedBlock(20, 5);
  ASSERT_EQ(WriteBlockFile("TWENTY.BIN", block, 20, 5), BlockWriteResult::Ok);
  // The writer stores the header in the caller's block too, which is why it takes the block and
  // the size separately.
  EXPECT_EQ(block.Words[0], 20 * 256 + 5);
  const std::string bytes = dir_.Read("TWENTY.BIN");
  ASSERT_EQ(bytes.size(), 202u);
  EXPECT_EQ(bytes[0], 5);
  EXPECT_EQ(bytes[1], 20);
  // Cell i sits at bytes 2i and 2i + 1, as the header fills bytes 0 and 1. Up to i = 100 the low
  // byte never carries into 0x1E.
  for (std::size_t i = 1; i <= 100; ++i) {
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i]), i & 0xFF);
    EXPECT_EQ(static_cast<std::uint8_t>(bytes[2 * i + 1]), 0x1E);
  }
}

TEST_F(BlockFiles, WrittenBlockReadsBackCellForCell) {
  ScreenBlock written = NumberedBlock(80, 60);
  ASSERT_EQ(WriteBlockFile("FULL.BIN", written, 80, 60), BlockWriteResult::Ok);
  // 2 + 80 * 60 * 2 = 9602 bytes, exactly the limit, so the largest block must still be readable.
  EXPECT_EQ(FileSize("FULL.BIN"), kMaxBlockFileSize);
  ScreenBlock read = Previous();
  // The other spelling checks that the lookup ignores case even where the file system does not.
  ASSERT_EQ(ReadBlockFile("full.bin", read), BlockReadResult::Ok);
  EXPECT_EQ(read.Words, written.Words);
  EXPECT_EQ(BlockWidth(read), 80);
  EXPECT_EQ(BlockHeight(read), 60);
}

TEST_F(BlockFiles, WriterReplacesAnOldFileOfAnyCaseAndLeavesNothingBeside) {
  dir_.Write("pic.bin", std::string(500, 'o'));
  ScreenBlock block = NumberedBlock(2, 2);
  ASSERT_EQ(WriteBlockFile("PIC.BIN", block, 2, 2), BlockWriteResult::Ok);
  // 2 + 4 * 2 = 10 bytes: writing over the 500 old ones without cutting the file would leave a
  // longer one. The old spelling of the name stays.
  EXPECT_EQ(dir_.Read("pic.bin").size(), 10u);
  std::size_t entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
    EXPECT_EQ(entry.path().filename(), "pic.bin");
    ++entries;
  }
  EXPECT_EQ(entries, 1u);
}

TEST_F(BlockFiles, WriterRefusesAReadOnlyTargetAndBadNames) {
  dir_.Write("LOCKED.BIN", "keep");
  // A rename needs rights on the directory alone and would succeed here, so CreateFailed shows
  // that the file's own mode counts.
  ASSERT_EQ(chmod((dir_.Path() + "/LOCKED.BIN").c_str(), 0444), 0);
  for (const std::string& name : std::vector<std::string>{"LOCKED.BIN", "locked.bin", "", "NODIR\\X.BIN", "*.BIN",
                                                          std::string(kMaxFileName + 1, 'N')}) {
    ScreenBlock block = NumberedBlock(2, 2);
    EXPECT_EQ(WriteBlockFile(name, block, 2, 2), BlockWriteResult::CreateFailed) << name;
  }
  EXPECT_EQ(dir_.Read("LOCKED.BIN"), "keep");
}

// Under a small file-size limit the write fails; the old file must survive
// whole and no fresh file may be left beside it. Runs in a child whose
// SIGXFSZ is at its default, so a signal would show as 128 + signal.
TEST_F(BlockFiles, FailedWriteKeepsTheOldFile) {
  const std::string old(300, 'k');
  dir_.Write("OLD.BIN", old);
  // A lowered hard limit cannot be raised again without privilege, so it must not touch the test
  // process itself.
  const pid_t child = fork();
  if (child == 0) {
    signal(SIGXFSZ, SIG_DFL);
    const rlimit small = {1000, 1000};
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) _exit(90);
    ScreenBlock block = NumberedBlock(40, 20);  // 1602 bytes
    // _exit skips destructors and exit handlers, so the child neither cleans up the directory it
    // shares with the parent nor reports as a test run. Status 90 means the limit could not be
    // set, 1 a wrong result.
    _exit(WriteBlockFile("OLD.BIN", block, 40, 20) == BlockWriteResult::WriteFailed ? 0 : 1);
  }
  ASSERT_GT(child, 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir_.Read("OLD.BIN"), old);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

struct ReadCase {
  const char* Title;
  std::string Bytes;
  BlockReadResult Result;
  int Width, Height;
  // Expected word count with the header: the larger of file bytes / 2 and width * height + 1. Not
  // looked at for Empty and TooLarge.
  std::size_t Words;
};

TEST_F(BlockFiles, ReaderChecks) {
  const ReadCase kCases[] = {
      {"20 x 5 as written", FileBytes(5, 20, 200), BlockReadResult::Ok, 20, 5, 101},
      {"80 x 60, the largest", FileBytes(60, 80, 9600), BlockReadResult::Ok, 80, 60, 4801},
      {"one byte over the limit", FileBytes(60, 80, 9601), BlockReadResult::TooLarge, 0, 0, 0},
      {"empty file", "", BlockReadResult::Empty, 0, 0, 0},
      {"one byte: width 0", "\x05", BlockReadResult::BadHeader, 0, 0, 1},
      {"width 0", FileBytes(5, 0, 10), BlockReadResult::BadHeader, 0, 0, 1},
      {"height 0", FileBytes(0, 5, 10), BlockReadResult::BadHeader, 0, 0, 1},
      {"width byte 0x80 is negative", FileBytes(1, 0x80, 400), BlockReadResult::BadHeader, 0, 0, 1},
      {"width byte 0xFF is negative", FileBytes(2, 0xFF, 20), BlockReadResult::BadHeader, 0, 0, 1},
      {"width 127 is the widest", FileBytes(1, 127, 254), BlockReadResult::Ok, 127, 1, 128},
      {"height 255 is accepted", FileBytes(255, 1, 510), BlockReadResult::Ok, 1, 255, 256},
      {"width 100 wider than the screen", FileBytes(2, 100, 400), BlockReadResult::Ok, 100, 2, 201},
      {"surplus is kept but not used", FileBytes(1, 2, 40), BlockReadResult::Ok, 2, 1, 21},
      {"odd size: the last byte is no cell", FileBytes(1, 2, 5), BlockReadResult::Ok, 2, 1, 3},
      {"short file: missing cells are empty", FileBytes(3, 4, 6), BlockReadResult::Ok, 4, 3, 13},
      {"header only", FileBytes(3, 4, 0), BlockReadResult::Ok, 4, 3, 13},
  };
  for (const ReadCase& c : kCases) {
    SCOPED_TRACE(c.Title);
    dir_.Write("READ.BIN", c.Bytes);
    ScreenBlock block = Previous();
    EXPECT_EQ(ReadBlockFile("READ.BIN", block), c.Result);
    if (c.Result == BlockReadResult::Empty || c.Result == BlockReadResult::TooLarge) {
      EXPECT_EQ(block.Words, Previous().Words);  // untouched
      continue;
    }
    EXPECT_EQ(BlockWidth(block), c.Width);
    EXPECT_EQ(BlockHeight(block), c.Height);
    EXPECT_EQ(block.Words.size(), c.Words);
    // A bad header leaves one zero word, so both dimensions read as 0 and there are no cells to
    // compare.
    if (c.Result != BlockReadResult::Ok) continue;
    ASSERT_GE(block.Words.size(), static_cast<std::size_t>(c.Width * c.Height + 1));
    // Every word the file holds is its little-endian pair; beyond it, empty.
    const std::size_t held = c.Bytes.size() / 2;
    for (std::size_t i = 0; i < block.Words.size(); ++i) {
      const std::uint16_t expected =
          i < held ? static_cast<std::uint16_t>(static_cast<std::uint8_t>(c.Bytes[2 * i]) |
                                                static_cast<std::uint8_t>(c.Bytes[2 * i + 1]) << 8)
                   : 0;
      ASSERT_EQ(block.Words[i], expected) << "word " << i;
    }
  }
}

TEST_F(BlockFiles, MissingOrUnreadableFiles) {
  ScreenBlock block = Previous();
  EXPECT_EQ(ReadBlockFile("NONE.BIN", block), BlockReadResult::Empty);
  EXPECT_EQ(ReadBlockFile("NODIR\\NONE.BIN", block), BlockReadResult::Empty);
  EXPECT_EQ(block.Words, Previous().Words);
  // A wildcard finds the file's size but opens nothing.
  dir_.Write("RO.BIN", FileBytes(1, 1, 2));
  // The size found for RO.BIN gets past the Empty check, and the block is already reset when the
  // open fails, hence one zero word instead of the previous block.
  EXPECT_EQ(ReadBlockFile("R?.BIN", block), BlockReadResult::ReadFailed);
  EXPECT_EQ(block.Words, std::vector<std::uint16_t>{0});
}

// Reading opens for reading only, so a file nobody may write reads.
TEST_F(BlockFiles, AReadOnlyFileReads) {
  dir_.Write("RO.BIN", FileBytes(1, 1, 2));
  ASSERT_EQ(chmod((dir_.Path() + "/RO.BIN").c_str(), 0444), 0);
  ScreenBlock block;
  EXPECT_EQ(ReadBlockFile("RO.BIN", block), BlockReadResult::Ok);
  EXPECT_EQ(BlockWidth(block), 1);
  EXPECT_EQ(BlockHeight(block), 1);
}

}  // namespace
