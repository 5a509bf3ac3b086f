// The mirror maps, the flips of a block and the recolour, on their own.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "editor/editor.h"

namespace {

// Checks MirrorCharacter, FlipCells and Recolor as plain functions on constant input, with no
// console and no editor state. The character tests run first over whole ranges and hold the pair
// tables against a second source, the arms that ArmWeight reports. FlipCells is then checked
// against written-out cells, since it must both move a cell and mirror its character. Recolor
// returns a list of writes, so its cases compare that list with the one expected.
constexpr Flip kFlips[] = {Flip::Horizontal, Flip::Vertical, Flip::Rotate};

// A box character's own arms, read from the line-drawing lists: the arm a
// neighbour on one side sees is the character's arm on the other side.
struct Arms {
  int Left, Right, Up, Down;
  bool operator==(const Arms&) const = default;
};
// A character that is somebody's East neighbour touches it with its left arm, so asking for East
// fills Left, and the other three sides follow the same way.
Arms ArmsOf(std::uint8_t c) {
  return {ArmWeight(NeighbourSide::East, c), ArmWeight(NeighbourSide::West, c), ArmWeight(NeighbourSide::South, c),
          ArmWeight(NeighbourSide::North, c)};
}

TEST(MirrorMaps, EveryCharacterMapsToOneThatMapsBack) {
  for (const Flip flip : kFlips) {
    // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would not
    // end.
    for (int c = 0; c < 256; ++c) {
      const auto character = static_cast<std::uint8_t>(c);
      EXPECT_EQ(MirrorCharacter(MirrorCharacter(character, flip), flip), character)
          << "flip " << static_cast<int>(flip) << ", character " << c;
    }
  }
}

TEST(MirrorMaps, NoCharacterIsInTwoPairsOfOneTableAndNoPairIsACharacterWithItself) {
  auto check = [](const auto& pairs, const char* name) {
    // Both sides of a pair go into one set, so a character that is A in one pair and B in another
    // fails too: insert reports false for a value already there.
    std::set<int> seen;
    for (const MirrorPair& pair : pairs) {
      EXPECT_NE(pair.A, pair.B) << name;
      EXPECT_TRUE(seen.insert(pair.A).second) << name << ": " << int(pair.A);
      EXPECT_TRUE(seen.insert(pair.B).second) << name << ": " << int(pair.B);
    }
  };
  // Each call starts with an empty set, so a character may stand in both tables, just not twice in
  // one.
  check(kLeftRightMirrors, "left-right");
  check(kTopBottomMirrors, "top-bottom");
}

TEST(MirrorMaps, EachBoxCharacterBecomesTheOneWithItsArmsMirrored) {
  // These are the 40 line-drawing characters of code page 437, from │ to ┌.
  for (int c = 0xB3; c <= 0xDA; ++c) {
    const auto character = static_cast<std::uint8_t>(c);
    const Arms arms = ArmsOf(character);
    // The values go by position: Left, Right, Up, Down. For ┌, with arms right and down, the swap
    // gives left and down, which is ┐.
    const Arms leftRight{arms.Right, arms.Left, arms.Up, arms.Down};
    const Arms topBottom{arms.Left, arms.Right, arms.Down, arms.Up};
    const Arms turned{arms.Right, arms.Left, arms.Down, arms.Up};
    EXPECT_EQ(ArmsOf(MirrorCharacter(character, Flip::Horizontal)), leftRight) << "character " << c;
    EXPECT_EQ(ArmsOf(MirrorCharacter(character, Flip::Vertical)), topBottom) << "character " << c;
    EXPECT_EQ(ArmsOf(MirrorCharacter(character, Flip::Rotate)), turned) << "character " << c;
  }
}

TEST(MirrorMaps, TheNamedPairsAndTheBlocks) {
  struct Pair {
    std::uint8_t A, B;
    Flip Across;
  };
  const Pair pairs[] = {
      {0xDA, 0xBF, Flip::Horizontal},  // ┌ ┐
      {0xC9, 0xBB, Flip::Horizontal},  // ╔ ╗
      {0xC7, 0xB6, Flip::Horizontal},  // ╟ ╢
      {0xDD, 0xDE, Flip::Horizontal},  // ▌ ▐
      {0xDF, 0xDC, Flip::Vertical},    // ▀ ▄
      {'/', '\\', Flip::Horizontal},   {'/', '\\', Flip::Vertical},
      {'(', ')', Flip::Horizontal},    {'<', '>', Flip::Horizontal},
      {0x11, 0x10, Flip::Horizontal},  // ◄ ►
      {0x1E, 0x1F, Flip::Vertical},    // ▲ ▼
      {0xDA, 0xD9, Flip::Rotate},      // ┌ ┘
      {0xDF, 0xDC, Flip::Rotate},
  };
  for (const Pair& p : pairs) {
    EXPECT_EQ(MirrorCharacter(p.A, p.Across), p.B) << int(p.A);
    EXPECT_EQ(MirrorCharacter(p.B, p.Across), p.A) << int(p.B);
  }
  // What has no mirror image across the axis stays.
  for (const std::uint8_t same : {std::uint8_t{'A'}, std::uint8_t{0xDB}, std::uint8_t{0xC5}, std::uint8_t{0}})
    for (const Flip flip : kFlips) EXPECT_EQ(MirrorCharacter(same, flip), same);
  EXPECT_EQ(MirrorCharacter(0xDF, Flip::Horizontal), 0xDF);  // ▀ across a vertical axis
  EXPECT_EQ(MirrorCharacter(0xDD, Flip::Vertical), 0xDD);    // ▌ across a horizontal axis
  // Turning '/' mirrors it to '\\' across one axis and back to '/' across the other.
  EXPECT_EQ(MirrorCharacter('/', Flip::Rotate), '/');
}

TEST(MirrorMaps, TurningIsBothFlipsInEitherOrder) {
  for (int c = 0; c < 256; ++c) {
    const auto character = static_cast<std::uint8_t>(c);
    // For example ┌ goes to ┐ and then ┘ one way, to └ and then ┘ the other way.
    const std::uint8_t turned = MirrorCharacter(character, Flip::Rotate);
    EXPECT_EQ(turned, MirrorCharacter(MirrorCharacter(character, Flip::Horizontal), Flip::Vertical)) << c;
    EXPECT_EQ(turned, MirrorCharacter(MirrorCharacter(character, Flip::Vertical), Flip::Horizontal)) << c;
  }
}

TEST(FlipCells, MovesTheCellsAndMirrorsTheirCharactersKeepingColours) {
  const std::vector<Cell> cells = {MakeCell('a', 1), MakeCell('(', 2), MakeCell(0xDA, 3),
                                   MakeCell('b', 4), MakeCell(0xDF, 5), MakeCell('/', 6)};
  // Three wide and two high: a ( ┌ above b ▀ /.
  const PageView view = ArrayView(cells.data(), 3, 2);
  EXPECT_EQ(FlipCells(view, Flip::Horizontal),
            (std::vector<Cell>{MakeCell(0xBF, 3), MakeCell(')', 2), MakeCell('a', 1), MakeCell('\\', 6),
                               MakeCell(0xDF, 5), MakeCell('b', 4)}));
  // The rows change places, ▀ becomes ▄ and ┌ becomes └, while '(' has no top-bottom partner and
  // stays.
  EXPECT_EQ(FlipCells(view, Flip::Vertical),
            (std::vector<Cell>{MakeCell('b', 4), MakeCell(0xDC, 5), MakeCell('\\', 6), MakeCell('a', 1),
                               MakeCell('(', 2), MakeCell(0xC0, 3)}));
  // Turning reverses the whole list of six, so the last cell, '/' in colour 6, comes first.
  EXPECT_EQ(FlipCells(view, Flip::Rotate),
            (std::vector<Cell>{MakeCell('/', 6), MakeCell(0xDC, 5), MakeCell('b', 4), MakeCell(0xD9, 3),
                               MakeCell(')', 2), MakeCell('a', 1)}));
  for (const Flip flip : kFlips) {
    const std::vector<Cell> once = FlipCells(view, flip);
    EXPECT_EQ(FlipCells(ArrayView(once.data(), 3, 2), flip), cells) << "twice is the block itself";
  }
}

TEST(Recolor, ChangesOnlyTheChosenPartOfCellsOfTheFromColours) {
  // One row: fg/bg 14/1, 14/4, 12/1, 30/1 (yellow blinking), the last outside the rectangle.
  const std::vector<Cell> cells = {MakeCell('a', 0x1E), MakeCell('b', 0x4E), MakeCell('c', 0x1C),
                                   MakeCell('d', 0x9E), MakeCell('e', 0x1E)};
  const PageView view = ArrayView(cells.data(), 5, 1);
  struct Case {
    const char* Name;
    // The numbers after the part are the old foreground and background, then the new ones. Those
    // of a part not chosen are ignored: the foreground case changes b although its background is
    // 4, not 0.
    Recoloring R;
    std::vector<CellWrite> Expected;
  };
  const Case cases[] = {
      {"foreground", {RecolorPart::Foreground, 14, 0, 2, 7},
       {{1, 1, MakeCell('a', 0x12)}, {1, 2, MakeCell('b', 0x42)}}},
      {"background", {RecolorPart::Background, 0, 1, 2, 6},
       {{1, 1, MakeCell('a', 0x6E)}, {1, 3, MakeCell('c', 0x6C)}, {1, 4, MakeCell('d', 0xEE)}}},
      {"both", {RecolorPart::Both, 14, 1, 15, 0}, {{1, 1, MakeCell('a', 0x0F)}}},
      {"blinking is a foreground of its own", {RecolorPart::Foreground, 30, 0, 14, 0},
       {{1, 4, MakeCell('d', 0x1E)}}},
      {"to the same colour changes nothing", {RecolorPart::Foreground, 12, 0, 12, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The rectangle is columns 1 to 4 of row 1. Blinking counts 16 on top of the foreground, so
    // 0x9E is 14 + 16 = 30 and the case for 14 passes d over. A background change keeps the blink
    // bit: 0x9E becomes 0xEE.
    const CellWrites writes = Recolor(view, Selection{1, 4, 1, 1}, c.R);
    // A fatal check, because the loop below indexes Expected by the size of writes.
    ASSERT_EQ(writes.size(), c.Expected.size());
    for (std::size_t i = 0; i < writes.size(); ++i) {
      EXPECT_EQ(writes[i].Column, c.Expected[i].Column);
      EXPECT_EQ(writes[i].Value, c.Expected[i].Value);
    }
  }
}

}  // namespace
