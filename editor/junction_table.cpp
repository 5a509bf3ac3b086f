// The line-drawing tables: which box-drawing character a step lays, given the
// direction of travel, the arms of the neighbouring cells and the style.
// Codes are CP437; the glyphs in the comments are their Unicode look-alikes.
#include "editor/editor.h"

// Codes with an entry of their own, index 1 to 24. Each digit is a neighbour's
// arm weight (0 none, 1 single, 2 double); which neighbours depends on the
// direction (see DrawStep). Any other code is index 0, the straight line.
const std::array<int, 24> JunctionCodeList{
    1,    // index 1: 001
    2,    // index 2: 002
    11,   // index 3: 011
    12,   // index 4: 012
    21,   // index 5: 021
    22,   // index 6: 022
    100,  // index 7: 100
    101,  // index 8: 101
    102,  // index 9: 102
    110,  // index 10: 110
    111,  // index 11: 111
    112,  // index 12: 112
    120,  // index 13: 120
    121,  // index 14: 121
    122,  // index 15: 122
    200,  // index 16: 200
    201,  // index 17: 201
    202,  // index 18: 202
    210,  // index 19: 210
    211,  // index 20: 211
    212,  // index 21: 212
    220,  // index 22: 220
    221,  // index 23: 221
    222,  // index 24: 222
};

// Entry 25 * direction + index (direction 0 Up, 1 Down, 2 Left, 3 Right).
// Columns: the character for DrawStyle 1 (single), 2 (double), 3 (double
// vertical, single horizontal), 4 (single vertical, double horizontal).
// Where CP437 lacks the wanted arms an entry holds a near character; the
// entries are used as they stand.
const std::array<std::array<std::uint8_t, 4>, 100> JunctionTable{{
    // Up: entries 0 to 24
    {{0xB3, 0xBA, 0xBA, 0xB3}},  // entry 0: Up, index 0, code other: │║║│
    {{0xC0, 0xD3, 0xD3, 0xC0}},  // entry 1: Up, index 1, code 001: └╙╙└
    {{0xD4, 0xC8, 0xC8, 0xD4}},  // entry 2: Up, index 2, code 002: ╘╚╚╘
    {{0xC3, 0xD3, 0xD3, 0xC3}},  // entry 3: Up, index 3, code 011: ├╙╙├
    {{0xC6, 0xC8, 0xC8, 0xC6}},  // entry 4: Up, index 4, code 012: ╞╚╚╞
    {{0xC0, 0xC7, 0xC7, 0xB3}},  // entry 5: Up, index 5, code 021: └╟╟│
    {{0xD4, 0xCC, 0xCC, 0xD4}},  // entry 6: Up, index 6, code 022: ╘╠╠╘
    {{0xD9, 0xBD, 0xBD, 0xD9}},  // entry 7: Up, index 7, code 100: ┘╜╜┘
    {{0xC1, 0xD0, 0xD0, 0xC1}},  // entry 8: Up, index 8, code 101: ┴╨╨┴
    {{0xD9, 0xC8, 0xBD, 0xD4}},  // entry 9: Up, index 9, code 102: ┘╚╜╘
    {{0xB4, 0xBD, 0xBD, 0xB4}},  // entry 10: Up, index 10, code 110: ┤╜╜┤
    {{0xC5, 0xBA, 0xD0, 0xC5}},  // entry 11: Up, index 11, code 111: ┼║╨┼
    {{0xB4, 0xC8, 0xBD, 0xC6}},  // entry 12: Up, index 12, code 112: ┤╚╜╞
    {{0xD9, 0xB6, 0xB6, 0xB3}},  // entry 13: Up, index 13, code 120: ┘╢╢│
    {{0xC1, 0xD7, 0xD7, 0xC1}},  // entry 14: Up, index 14, code 121: ┴╫╫┴
    {{0xD9, 0xCC, 0xB6, 0xD4}},  // entry 15: Up, index 15, code 122: ┘╠╢╘
    {{0xBE, 0xBC, 0xBC, 0xBE}},  // entry 16: Up, index 16, code 200: ╛╝╝╛
    {{0xC0, 0xBC, 0xD3, 0xBE}},  // entry 17: Up, index 17, code 201: └╝╙╛
    {{0xCF, 0xCA, 0xCA, 0xCF}},  // entry 18: Up, index 18, code 202: ╧╩╩╧
    {{0xB5, 0xBC, 0xBA, 0xB5}},  // entry 19: Up, index 19, code 210: ╡╝║╡
    {{0xC3, 0xBC, 0xD3, 0xB5}},  // entry 20: Up, index 20, code 211: ├╝╙╡
    {{0xD8, 0xCA, 0xBA, 0xD8}},  // entry 21: Up, index 21, code 212: ╪╩║╪
    {{0xBE, 0xB9, 0xBA, 0xBE}},  // entry 22: Up, index 22, code 220: ╛╣║╛
    {{0xC0, 0xB9, 0xC7, 0xBE}},  // entry 23: Up, index 23, code 221: └╣╟╛
    {{0xCF, 0xCE, 0xCE, 0xCF}},  // entry 24: Up, index 24, code 222: ╧╬╬╧
    // Down: entries 25 to 49
    {{0xB3, 0xBA, 0xBA, 0xB3}},  // entry 25: Down, index 0, code other: │║║│
    {{0xDA, 0xD6, 0xD6, 0xDA}},  // entry 26: Down, index 1, code 001: ┌╓╓┌
    {{0xD5, 0xC9, 0xC9, 0xD5}},  // entry 27: Down, index 2, code 002: ╒╔╔╒
    {{0xC3, 0xBA, 0xD6, 0xC3}},  // entry 28: Down, index 3, code 011: ├║╓├
    {{0xC6, 0xC9, 0xBA, 0xC6}},  // entry 29: Down, index 4, code 012: ╞╔║╞
    {{0xDA, 0xC7, 0xC7, 0xB3}},  // entry 30: Down, index 5, code 021: ┌╟╟│
    {{0xD5, 0xCC, 0xCC, 0xD5}},  // entry 31: Down, index 6, code 022: ╒╠╠╒
    {{0xBF, 0xB7, 0xB7, 0xBF}},  // entry 32: Down, index 7, code 100: ┐╖╖┐
    {{0xC2, 0xD2, 0xD2, 0xC2}},  // entry 33: Down, index 8, code 101: ┬╥╥┬
    {{0xBF, 0xC9, 0xB7, 0xD5}},  // entry 34: Down, index 9, code 102: ┐╔╖╒
    {{0xB4, 0xB7, 0xB7, 0xB4}},  // entry 35: Down, index 10, code 110: ┤╖╖┤
    {{0xC5, 0xD2, 0xD2, 0xC5}},  // entry 36: Down, index 11, code 111: ┼╥╥┼
    {{0xB4, 0xC9, 0xB6, 0xC6}},  // entry 37: Down, index 12, code 112: ┤╔╢╞
    {{0xBF, 0xB6, 0xB6, 0xB3}},  // entry 38: Down, index 13, code 120: ┐╢╢│
    {{0xC2, 0xD7, 0xD7, 0xC2}},  // entry 39: Down, index 14, code 121: ┬╫╫┬
    {{0xBF, 0xCC, 0xB6, 0xD5}},  // entry 40: Down, index 15, code 122: ┐╠╢╒
    {{0xB8, 0xBB, 0xBB, 0xB8}},  // entry 41: Down, index 16, code 200: ╕╗╗╕
    {{0xDA, 0xBB, 0xD6, 0xB8}},  // entry 42: Down, index 17, code 201: ┌╗╓╕
    {{0xD1, 0xCB, 0xCB, 0xD1}},  // entry 43: Down, index 18, code 202: ╤╦╦╤
    {{0xB5, 0xBB, 0xBA, 0xB5}},  // entry 44: Down, index 19, code 210: ╡╗║╡
    {{0xC3, 0xBB, 0xD6, 0xB8}},  // entry 45: Down, index 20, code 211: ├╗╓╕
    {{0xD8, 0xCB, 0xCB, 0xD8}},  // entry 46: Down, index 21, code 212: ╪╦╦╪
    {{0xB8, 0xB9, 0xB9, 0xB8}},  // entry 47: Down, index 22, code 220: ╕╣╣╕
    {{0xDA, 0xB9, 0xC7, 0xB8}},  // entry 48: Down, index 23, code 221: ┌╣╟╕
    {{0xD1, 0xCE, 0xCE, 0xD1}},  // entry 49: Down, index 24, code 222: ╤╬╬╤
    // Left: entries 50 to 74
    {{0xC4, 0xCD, 0xC4, 0xCD}},  // entry 50: Left, index 0, code other: ─═─═
    {{0xBF, 0xB8, 0xBF, 0xB8}},  // entry 51: Left, index 1, code 001: ┐╕┐╕
    {{0xB7, 0xBB, 0xB7, 0xBB}},  // entry 52: Left, index 2, code 002: ╖╗╖╗
    {{0xC2, 0xB8, 0xC2, 0xB8}},  // entry 53: Left, index 3, code 011: ┬╕┬╕
    {{0xD2, 0xBB, 0xD2, 0xBB}},  // entry 54: Left, index 4, code 012: ╥╗╥╗
    {{0xBF, 0xD1, 0xBF, 0xD1}},  // entry 55: Left, index 5, code 021: ┐╤┐╤
    {{0xB7, 0xCB, 0xB7, 0xCB}},  // entry 56: Left, index 6, code 022: ╖╦╖╦
    {{0xD9, 0xBE, 0xD9, 0xBE}},  // entry 57: Left, index 7, code 100: ┘╛┘╛
    {{0xB4, 0xB5, 0xB4, 0xB5}},  // entry 58: Left, index 8, code 101: ┤╡┤╡
    {{0xD9, 0xBB, 0xB7, 0xBE}},  // entry 59: Left, index 9, code 102: ┘╗╖╛
    {{0xC1, 0xBE, 0xC1, 0xBE}},  // entry 60: Left, index 10, code 110: ┴╛┴╛
    {{0xC5, 0xB5, 0xC5, 0xB5}},  // entry 61: Left, index 11, code 111: ┼╡┼╡
    {{0xC1, 0xBB, 0xB7, 0xBE}},  // entry 62: Left, index 12, code 112: ┴╗╖╛
    {{0xD9, 0xCF, 0xD9, 0xCF}},  // entry 63: Left, index 13, code 120: ┘╧┘╧
    {{0xB4, 0xD8, 0xB4, 0xD8}},  // entry 64: Left, index 14, code 121: ┤╪┤╪
    {{0xD9, 0xCB, 0xB7, 0xCF}},  // entry 65: Left, index 15, code 122: ┘╦╖╧
    {{0xBD, 0xBC, 0xBD, 0xBC}},  // entry 66: Left, index 16, code 200: ╜╝╜╝
    {{0xBF, 0xBC, 0xBD, 0xB8}},  // entry 67: Left, index 17, code 201: ┐╝╜╕
    {{0xB6, 0xB9, 0xB6, 0xB9}},  // entry 68: Left, index 18, code 202: ╢╣╢╣
    {{0xD0, 0xBC, 0xD0, 0xBC}},  // entry 69: Left, index 19, code 210: ╨╝╨╝
    {{0xC2, 0xBC, 0xBD, 0xB8}},  // entry 70: Left, index 20, code 211: ┬╝╜╕
    {{0xD7, 0xB9, 0xD7, 0xB9}},  // entry 71: Left, index 21, code 212: ╫╣╫╣
    {{0xBD, 0xCA, 0xBD, 0xCA}},  // entry 72: Left, index 22, code 220: ╜╩╜╩
    {{0xBF, 0xCA, 0xBD, 0xD1}},  // entry 73: Left, index 23, code 221: ┐╩╜╤
    {{0xB6, 0xCE, 0xB6, 0xCE}},  // entry 74: Left, index 24, code 222: ╢╬╢╬
    // Right: entries 75 to 99
    {{0xC4, 0xCD, 0xC4, 0xCD}},  // entry 75: Right, index 0, code other: ─═─═
    {{0xC0, 0xD4, 0xC0, 0xD4}},  // entry 76: Right, index 1, code 001: └╘└╘
    {{0xD3, 0xC8, 0xD3, 0xC8}},  // entry 77: Right, index 2, code 002: ╙╚╙╚
    {{0xC1, 0xD4, 0xC1, 0xD4}},  // entry 78: Right, index 3, code 011: ┴╘┴╘
    {{0xD0, 0xC8, 0xD0, 0xD5}},  // entry 79: Right, index 4, code 012: ╨╚╨╒
    {{0xC0, 0xCF, 0xC0, 0xCF}},  // entry 80: Right, index 5, code 021: └╧└╧
    {{0xD3, 0xCA, 0xD3, 0xCA}},  // entry 81: Right, index 6, code 022: ╙╩╙╩
    {{0xDA, 0xD5, 0xDA, 0xD5}},  // entry 82: Right, index 7, code 100: ┌╒┌╒
    {{0xC3, 0xC6, 0xC3, 0xC6}},  // entry 83: Right, index 8, code 101: ├╞├╞
    {{0xDA, 0xD3, 0xD3, 0xD5}},  // entry 84: Right, index 9, code 102: ┌╙╙╒
    {{0xC2, 0xD5, 0xC2, 0xD5}},  // entry 85: Right, index 10, code 110: ┬╒┬╒
    {{0xC5, 0xC6, 0xC5, 0xC6}},  // entry 86: Right, index 11, code 111: ┼╞┼╞
    {{0xC2, 0xC8, 0xD0, 0xD5}},  // entry 87: Right, index 12, code 112: ┬╚╨╒
    {{0xDA, 0xD1, 0xDA, 0xD1}},  // entry 88: Right, index 13, code 120: ┌╤┌╤
    {{0xC3, 0xD8, 0xC3, 0xD8}},  // entry 89: Right, index 14, code 121: ├╪├╪
    {{0xDA, 0xCA, 0xD3, 0xD1}},  // entry 90: Right, index 15, code 122: ┌╩╙╤
    {{0xD6, 0xC9, 0xD6, 0xC9}},  // entry 91: Right, index 16, code 200: ╓╔╓╔
    {{0xC0, 0xC9, 0xD6, 0xD4}},  // entry 92: Right, index 17, code 201: └╔╓╘
    {{0xC7, 0xCC, 0xC7, 0xCC}},  // entry 93: Right, index 18, code 202: ╟╠╟╠
    {{0xD2, 0xC9, 0xD2, 0xC9}},  // entry 94: Right, index 19, code 210: ╥╔╥╔
    {{0xC1, 0xC9, 0xD2, 0xD4}},  // entry 95: Right, index 20, code 211: ┴╔╥╘
    {{0xD7, 0xCC, 0xD7, 0xCC}},  // entry 96: Right, index 21, code 212: ╫╠╫╠
    {{0xD6, 0xCB, 0xD6, 0xCB}},  // entry 97: Right, index 22, code 220: ╓╦╓╦
    {{0xC0, 0xCB, 0xD6, 0xCF}},  // entry 98: Right, index 23, code 221: └╦╓╧
    {{0xC7, 0xCE, 0xC7, 0xCE}},  // entry 99: Right, index 24, code 222: ╟╬╟╬
}};

// Box-drawing characters by the arm they reach toward the cursor cell from
// each side, single and double. Every other character weighs 0.
const std::array<ArmWeightList, 4> ArmWeightLists{{
    // east neighbour, its left arm
    {{0xB4, 0xB6, 0xB7, 0xBD, 0xBF, 0xC1, 0xC2, 0xC4, 0xC5, 0xD0, 0xD2, 0xD7, 0xD9},   // single
     {0xB5, 0xB8, 0xB9, 0xBB, 0xBC, 0xBE, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF, 0xD1, 0xD8}},  // double
    // west neighbour, its right arm
    {{0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC7, 0xD0, 0xD2, 0xD3, 0xD6, 0xD7, 0xDA},   // single
     {0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCD, 0xCE, 0xCF, 0xD1, 0xD4, 0xD5, 0xD8}},  // double
    // north neighbour, its down arm
    {{0xB3, 0xB4, 0xB5, 0xB8, 0xBF, 0xC2, 0xC3, 0xC5, 0xC6, 0xD1, 0xD5, 0xD8, 0xDA},   // single
     {0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xC7, 0xC9, 0xCB, 0xCC, 0xCE, 0xD2, 0xD6, 0xD7}},  // double
    // south neighbour, its up arm
    {{0xB3, 0xB4, 0xB5, 0xBE, 0xC0, 0xC1, 0xC3, 0xC5, 0xC6, 0xCF, 0xD4, 0xD8, 0xD9},   // single
     {0xB6, 0xB9, 0xBA, 0xBC, 0xBD, 0xC7, 0xC8, 0xCA, 0xCC, 0xCE, 0xD0, 0xD3, 0xD7}},  // double
}};

int ArmWeight(NeighbourSide side, std::uint8_t character) {
  const ArmWeightList& list = ArmWeightLists[static_cast<int>(side)];
  for (std::uint8_t code : list.Single)
    if (code == character) return 1;
  for (std::uint8_t code : list.Double)
    if (code == character) return 2;
  return 0;
}
