#include "editor/editor.h"
// TODO(drawing helper): fill the tables.
const std::array<std::array<std::uint8_t, 4>, 100> JunctionTable{};
const std::array<int, 24> JunctionCodeList{};
