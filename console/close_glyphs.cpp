// Characters CP437 lacks that one of its glyphs draws closely, and the glyph:
// an import makes them that cell instead of '?'. Blocks go by the share of
// the cell they fill (a tie to the glyph that fills more), lines by their
// arms, arrows by their direction.
#include <algorithm>
#include <array>

#include "console/cp437.h"

namespace {

constexpr std::array kTable = std::to_array<CloseGlyph>({
    // Eighths and other shares of the cell: the half block of their side up to
    // five eighths, the full block from three quarters; one-eighth lines are lines.
    {0x2581, 0xDC, CloseGroup::Eighth},  // ▁ lower one eighth block -> ▄
    {0x2582, 0xDC, CloseGroup::Eighth},  // ▂ lower one quarter block -> ▄
    {0x2583, 0xDC, CloseGroup::Eighth},  // ▃ lower three eighths block -> ▄
    {0x2585, 0xDC, CloseGroup::Eighth},  // ▅ lower five eighths block -> ▄
    {0x2586, 0xDB, CloseGroup::Eighth},  // ▆ lower three quarters block -> █
    {0x2587, 0xDB, CloseGroup::Eighth},  // ▇ lower seven eighths block -> █
    {0x2589, 0xDB, CloseGroup::Eighth},  // ▉ left seven eighths block -> █
    {0x258A, 0xDB, CloseGroup::Eighth},  // ▊ left three quarters block -> █
    {0x258B, 0xDD, CloseGroup::Eighth},  // ▋ left five eighths block -> ▌
    {0x258D, 0xDD, CloseGroup::Eighth},  // ▍ left three eighths block -> ▌
    {0x258E, 0xDD, CloseGroup::Eighth},  // ▎ left one quarter block -> ▌
    {0x258F, 0xDD, CloseGroup::Eighth},  // ▏ left one eighth block -> ▌
    {0x2594, 0xDF, CloseGroup::Eighth},  // ▔ upper one eighth block -> ▀
    {0x2595, 0xDE, CloseGroup::Eighth},  // ▕ right one eighth block -> ▐
    {0x1FB70, 0xB3, CloseGroup::Eighth},  // 🭰 vertical one eighth block-2 -> │
    {0x1FB71, 0xB3, CloseGroup::Eighth},  // 🭱 vertical one eighth block-3 -> │
    {0x1FB72, 0xB3, CloseGroup::Eighth},  // 🭲 vertical one eighth block-4 -> │
    {0x1FB73, 0xB3, CloseGroup::Eighth},  // 🭳 vertical one eighth block-5 -> │
    {0x1FB74, 0xB3, CloseGroup::Eighth},  // 🭴 vertical one eighth block-6 -> │
    {0x1FB75, 0xB3, CloseGroup::Eighth},  // 🭵 vertical one eighth block-7 -> │
    {0x1FB76, 0xC4, CloseGroup::Eighth},  // 🭶 horizontal one eighth block-2 -> ─
    {0x1FB77, 0xC4, CloseGroup::Eighth},  // 🭷 horizontal one eighth block-3 -> ─
    {0x1FB78, 0xC4, CloseGroup::Eighth},  // 🭸 horizontal one eighth block-4 -> ─
    {0x1FB79, 0xC4, CloseGroup::Eighth},  // 🭹 horizontal one eighth block-5 -> ─
    {0x1FB7A, 0xC4, CloseGroup::Eighth},  // 🭺 horizontal one eighth block-6 -> ─
    {0x1FB7B, 0xC4, CloseGroup::Eighth},  // 🭻 horizontal one eighth block-7 -> ─
    {0x1FB7C, 0xC0, CloseGroup::Eighth},  // 🭼 left and lower one eighth block -> └
    {0x1FB7D, 0xDA, CloseGroup::Eighth},  // 🭽 left and upper one eighth block -> ┌
    {0x1FB7E, 0xBF, CloseGroup::Eighth},  // 🭾 right and upper one eighth block -> ┐
    {0x1FB7F, 0xD9, CloseGroup::Eighth},  // 🭿 right and lower one eighth block -> ┘
    {0x1FB80, 0xCD, CloseGroup::Eighth},  // 🮀 upper and lower one eighth block -> ═
    {0x1FB82, 0xDF, CloseGroup::Eighth},  // 🮂 upper one quarter block -> ▀
    {0x1FB83, 0xDF, CloseGroup::Eighth},  // 🮃 upper three eighths block -> ▀
    {0x1FB84, 0xDF, CloseGroup::Eighth},  // 🮄 upper five eighths block -> ▀
    {0x1FB85, 0xDB, CloseGroup::Eighth},  // 🮅 upper three quarters block -> █
    {0x1FB86, 0xDB, CloseGroup::Eighth},  // 🮆 upper seven eighths block -> █
    {0x1FB87, 0xDE, CloseGroup::Eighth},  // 🮇 right one quarter block -> ▐
    {0x1FB88, 0xDE, CloseGroup::Eighth},  // 🮈 right three eighths block -> ▐
    {0x1FB89, 0xDE, CloseGroup::Eighth},  // 🮉 right five eighths block -> ▐
    {0x1FB8A, 0xDB, CloseGroup::Eighth},  // 🮊 right three quarters block -> █
    {0x1FB8B, 0xDB, CloseGroup::Eighth},  // 🮋 right seven eighths block -> █
    // Quadrants: the half, full block or shade nearest to the cells they fill.
    {0x2596, 0xDD, CloseGroup::Quadrant},  // ▖ quadrant lower left -> ▌
    {0x2597, 0xDE, CloseGroup::Quadrant},  // ▗ quadrant lower right -> ▐
    {0x2598, 0xDD, CloseGroup::Quadrant},  // ▘ quadrant upper left -> ▌
    {0x2599, 0xDB, CloseGroup::Quadrant},  // ▙ quadrant upper left and lower left and lower right -> █
    {0x259A, 0xB1, CloseGroup::Quadrant},  // ▚ quadrant upper left and lower right -> ▒
    {0x259B, 0xDB, CloseGroup::Quadrant},  // ▛ quadrant upper left and upper right and lower left -> █
    {0x259C, 0xDB, CloseGroup::Quadrant},  // ▜ quadrant upper left and upper right and lower right -> █
    {0x259D, 0xDE, CloseGroup::Quadrant},  // ▝ quadrant upper right -> ▐
    {0x259E, 0xB1, CloseGroup::Quadrant},  // ▞ quadrant upper right and lower left -> ▒
    {0x259F, 0xDB, CloseGroup::Quadrant},  // ▟ quadrant upper right and lower left and lower right -> █
    // Sextants (2 x 3 cells, from U+1FB00): the half, full block or shade
    // nearest to the cells they fill.
    {0x1FB00, 0xDF, CloseGroup::Sextant},  // 🬀 block sextant-1 -> ▀
    {0x1FB01, 0xDF, CloseGroup::Sextant},  // 🬁 block sextant-2 -> ▀
    {0x1FB02, 0xDF, CloseGroup::Sextant},  // 🬂 block sextant-12 -> ▀
    {0x1FB03, 0xB1, CloseGroup::Sextant},  // 🬃 block sextant-3 -> ▒
    {0x1FB04, 0xDD, CloseGroup::Sextant},  // 🬄 block sextant-13 -> ▌
    {0x1FB05, 0xDF, CloseGroup::Sextant},  // 🬅 block sextant-23 -> ▀
    {0x1FB06, 0xDF, CloseGroup::Sextant},  // 🬆 block sextant-123 -> ▀
    {0x1FB07, 0xB1, CloseGroup::Sextant},  // 🬇 block sextant-4 -> ▒
    {0x1FB08, 0xDF, CloseGroup::Sextant},  // 🬈 block sextant-14 -> ▀
    {0x1FB09, 0xDE, CloseGroup::Sextant},  // 🬉 block sextant-24 -> ▐
    {0x1FB0A, 0xDF, CloseGroup::Sextant},  // 🬊 block sextant-124 -> ▀
    {0x1FB0B, 0xB1, CloseGroup::Sextant},  // 🬋 block sextant-34 -> ▒
    {0x1FB0C, 0xDF, CloseGroup::Sextant},  // 🬌 block sextant-134 -> ▀
    {0x1FB0D, 0xDF, CloseGroup::Sextant},  // 🬍 block sextant-234 -> ▀
    {0x1FB0E, 0xDF, CloseGroup::Sextant},  // 🬎 block sextant-1234 -> ▀
    {0x1FB0F, 0xDC, CloseGroup::Sextant},  // 🬏 block sextant-5 -> ▄
    {0x1FB10, 0xDD, CloseGroup::Sextant},  // 🬐 block sextant-15 -> ▌
    {0x1FB11, 0xB1, CloseGroup::Sextant},  // 🬑 block sextant-25 -> ▒
    {0x1FB12, 0xDF, CloseGroup::Sextant},  // 🬒 block sextant-125 -> ▀
    {0x1FB13, 0xDD, CloseGroup::Sextant},  // 🬓 block sextant-35 -> ▌
    {0x1FB14, 0xB1, CloseGroup::Sextant},  // 🬔 block sextant-235 -> ▒
    {0x1FB15, 0xDD, CloseGroup::Sextant},  // 🬕 block sextant-1235 -> ▌
    {0x1FB16, 0xDC, CloseGroup::Sextant},  // 🬖 block sextant-45 -> ▄
    {0x1FB17, 0xB1, CloseGroup::Sextant},  // 🬗 block sextant-145 -> ▒
    {0x1FB18, 0xB1, CloseGroup::Sextant},  // 🬘 block sextant-245 -> ▒
    {0x1FB19, 0xDF, CloseGroup::Sextant},  // 🬙 block sextant-1245 -> ▀
    {0x1FB1A, 0xDC, CloseGroup::Sextant},  // 🬚 block sextant-345 -> ▄
    {0x1FB1B, 0xDD, CloseGroup::Sextant},  // 🬛 block sextant-1345 -> ▌
    {0x1FB1C, 0xB1, CloseGroup::Sextant},  // 🬜 block sextant-2345 -> ▒
    {0x1FB1D, 0xDB, CloseGroup::Sextant},  // 🬝 block sextant-12345 -> █
    {0x1FB1E, 0xDC, CloseGroup::Sextant},  // 🬞 block sextant-6 -> ▄
    {0x1FB1F, 0xB1, CloseGroup::Sextant},  // 🬟 block sextant-16 -> ▒
    {0x1FB20, 0xDE, CloseGroup::Sextant},  // 🬠 block sextant-26 -> ▐
    {0x1FB21, 0xDF, CloseGroup::Sextant},  // 🬡 block sextant-126 -> ▀
    {0x1FB22, 0xDC, CloseGroup::Sextant},  // 🬢 block sextant-36 -> ▄
    {0x1FB23, 0xB1, CloseGroup::Sextant},  // 🬣 block sextant-136 -> ▒
    {0x1FB24, 0xB1, CloseGroup::Sextant},  // 🬤 block sextant-236 -> ▒
    {0x1FB25, 0xDF, CloseGroup::Sextant},  // 🬥 block sextant-1236 -> ▀
    {0x1FB26, 0xDE, CloseGroup::Sextant},  // 🬦 block sextant-46 -> ▐
    {0x1FB27, 0xB1, CloseGroup::Sextant},  // 🬧 block sextant-146 -> ▒
    {0x1FB28, 0xDE, CloseGroup::Sextant},  // 🬨 block sextant-1246 -> ▐
    {0x1FB29, 0xDC, CloseGroup::Sextant},  // 🬩 block sextant-346 -> ▄
    {0x1FB2A, 0xB1, CloseGroup::Sextant},  // 🬪 block sextant-1346 -> ▒
    {0x1FB2B, 0xDE, CloseGroup::Sextant},  // 🬫 block sextant-2346 -> ▐
    {0x1FB2C, 0xDB, CloseGroup::Sextant},  // 🬬 block sextant-12346 -> █
    {0x1FB2D, 0xDC, CloseGroup::Sextant},  // 🬭 block sextant-56 -> ▄
    {0x1FB2E, 0xDC, CloseGroup::Sextant},  // 🬮 block sextant-156 -> ▄
    {0x1FB2F, 0xDC, CloseGroup::Sextant},  // 🬯 block sextant-256 -> ▄
    {0x1FB30, 0xB1, CloseGroup::Sextant},  // 🬰 block sextant-1256 -> ▒
    {0x1FB31, 0xDC, CloseGroup::Sextant},  // 🬱 block sextant-356 -> ▄
    {0x1FB32, 0xDD, CloseGroup::Sextant},  // 🬲 block sextant-1356 -> ▌
    {0x1FB33, 0xDC, CloseGroup::Sextant},  // 🬳 block sextant-2356 -> ▄
    {0x1FB34, 0xDB, CloseGroup::Sextant},  // 🬴 block sextant-12356 -> █
    {0x1FB35, 0xDC, CloseGroup::Sextant},  // 🬵 block sextant-456 -> ▄
    {0x1FB36, 0xDC, CloseGroup::Sextant},  // 🬶 block sextant-1456 -> ▄
    {0x1FB37, 0xDE, CloseGroup::Sextant},  // 🬷 block sextant-2456 -> ▐
    {0x1FB38, 0xDB, CloseGroup::Sextant},  // 🬸 block sextant-12456 -> █
    {0x1FB39, 0xDC, CloseGroup::Sextant},  // 🬹 block sextant-3456 -> ▄
    {0x1FB3A, 0xDB, CloseGroup::Sextant},  // 🬺 block sextant-13456 -> █
    {0x1FB3B, 0xDB, CloseGroup::Sextant},  // 🬻 block sextant-23456 -> █
    // Box drawing of other weights (heavy, dashed, rounded): the single-line
    // glyph with the same arms.
    {0x2501, 0xC4, CloseGroup::Box},  // ━ box drawings heavy horizontal -> ─
    {0x2503, 0xB3, CloseGroup::Box},  // ┃ box drawings heavy vertical -> │
    {0x2504, 0xC4, CloseGroup::Box},  // ┄ box drawings light triple dash horizontal -> ─
    {0x2505, 0xC4, CloseGroup::Box},  // ┅ box drawings heavy triple dash horizontal -> ─
    {0x2506, 0xB3, CloseGroup::Box},  // ┆ box drawings light triple dash vertical -> │
    {0x2507, 0xB3, CloseGroup::Box},  // ┇ box drawings heavy triple dash vertical -> │
    {0x2508, 0xC4, CloseGroup::Box},  // ┈ box drawings light quadruple dash horizontal -> ─
    {0x2509, 0xC4, CloseGroup::Box},  // ┉ box drawings heavy quadruple dash horizontal -> ─
    {0x250A, 0xB3, CloseGroup::Box},  // ┊ box drawings light quadruple dash vertical -> │
    {0x250B, 0xB3, CloseGroup::Box},  // ┋ box drawings heavy quadruple dash vertical -> │
    {0x250D, 0xDA, CloseGroup::Box},  // ┍ box drawings down light and right heavy -> ┌
    {0x250E, 0xDA, CloseGroup::Box},  // ┎ box drawings down heavy and right light -> ┌
    {0x250F, 0xDA, CloseGroup::Box},  // ┏ box drawings heavy down and right -> ┌
    {0x2511, 0xBF, CloseGroup::Box},  // ┑ box drawings down light and left heavy -> ┐
    {0x2512, 0xBF, CloseGroup::Box},  // ┒ box drawings down heavy and left light -> ┐
    {0x2513, 0xBF, CloseGroup::Box},  // ┓ box drawings heavy down and left -> ┐
    {0x2515, 0xC0, CloseGroup::Box},  // ┕ box drawings up light and right heavy -> └
    {0x2516, 0xC0, CloseGroup::Box},  // ┖ box drawings up heavy and right light -> └
    {0x2517, 0xC0, CloseGroup::Box},  // ┗ box drawings heavy up and right -> └
    {0x2519, 0xD9, CloseGroup::Box},  // ┙ box drawings up light and left heavy -> ┘
    {0x251A, 0xD9, CloseGroup::Box},  // ┚ box drawings up heavy and left light -> ┘
    {0x251B, 0xD9, CloseGroup::Box},  // ┛ box drawings heavy up and left -> ┘
    {0x251D, 0xC3, CloseGroup::Box},  // ┝ box drawings vertical light and right heavy -> ├
    {0x251E, 0xC3, CloseGroup::Box},  // ┞ box drawings up heavy and right down light -> ├
    {0x251F, 0xC3, CloseGroup::Box},  // ┟ box drawings down heavy and right up light -> ├
    {0x2520, 0xC3, CloseGroup::Box},  // ┠ box drawings vertical heavy and right light -> ├
    {0x2521, 0xC3, CloseGroup::Box},  // ┡ box drawings down light and right up heavy -> ├
    {0x2522, 0xC3, CloseGroup::Box},  // ┢ box drawings up light and right down heavy -> ├
    {0x2523, 0xC3, CloseGroup::Box},  // ┣ box drawings heavy vertical and right -> ├
    {0x2525, 0xB4, CloseGroup::Box},  // ┥ box drawings vertical light and left heavy -> ┤
    {0x2526, 0xB4, CloseGroup::Box},  // ┦ box drawings up heavy and left down light -> ┤
    {0x2527, 0xB4, CloseGroup::Box},  // ┧ box drawings down heavy and left up light -> ┤
    {0x2528, 0xB4, CloseGroup::Box},  // ┨ box drawings vertical heavy and left light -> ┤
    {0x2529, 0xB4, CloseGroup::Box},  // ┩ box drawings down light and left up heavy -> ┤
    {0x252A, 0xB4, CloseGroup::Box},  // ┪ box drawings up light and left down heavy -> ┤
    {0x252B, 0xB4, CloseGroup::Box},  // ┫ box drawings heavy vertical and left -> ┤
    {0x252D, 0xC2, CloseGroup::Box},  // ┭ box drawings left heavy and right down light -> ┬
    {0x252E, 0xC2, CloseGroup::Box},  // ┮ box drawings right heavy and left down light -> ┬
    {0x252F, 0xC2, CloseGroup::Box},  // ┯ box drawings down light and horizontal heavy -> ┬
    {0x2530, 0xC2, CloseGroup::Box},  // ┰ box drawings down heavy and horizontal light -> ┬
    {0x2531, 0xC2, CloseGroup::Box},  // ┱ box drawings right light and left down heavy -> ┬
    {0x2532, 0xC2, CloseGroup::Box},  // ┲ box drawings left light and right down heavy -> ┬
    {0x2533, 0xC2, CloseGroup::Box},  // ┳ box drawings heavy down and horizontal -> ┬
    {0x2535, 0xC1, CloseGroup::Box},  // ┵ box drawings left heavy and right up light -> ┴
    {0x2536, 0xC1, CloseGroup::Box},  // ┶ box drawings right heavy and left up light -> ┴
    {0x2537, 0xC1, CloseGroup::Box},  // ┷ box drawings up light and horizontal heavy -> ┴
    {0x2538, 0xC1, CloseGroup::Box},  // ┸ box drawings up heavy and horizontal light -> ┴
    {0x2539, 0xC1, CloseGroup::Box},  // ┹ box drawings right light and left up heavy -> ┴
    {0x253A, 0xC1, CloseGroup::Box},  // ┺ box drawings left light and right up heavy -> ┴
    {0x253B, 0xC1, CloseGroup::Box},  // ┻ box drawings heavy up and horizontal -> ┴
    {0x253D, 0xC5, CloseGroup::Box},  // ┽ box drawings left heavy and right vertical light -> ┼
    {0x253E, 0xC5, CloseGroup::Box},  // ┾ box drawings right heavy and left vertical light -> ┼
    {0x253F, 0xC5, CloseGroup::Box},  // ┿ box drawings vertical light and horizontal heavy -> ┼
    {0x2540, 0xC5, CloseGroup::Box},  // ╀ box drawings up heavy and down horizontal light -> ┼
    {0x2541, 0xC5, CloseGroup::Box},  // ╁ box drawings down heavy and up horizontal light -> ┼
    {0x2542, 0xC5, CloseGroup::Box},  // ╂ box drawings vertical heavy and horizontal light -> ┼
    {0x2543, 0xC5, CloseGroup::Box},  // ╃ box drawings left up heavy and right down light -> ┼
    {0x2544, 0xC5, CloseGroup::Box},  // ╄ box drawings right up heavy and left down light -> ┼
    {0x2545, 0xC5, CloseGroup::Box},  // ╅ box drawings left down heavy and right up light -> ┼
    {0x2546, 0xC5, CloseGroup::Box},  // ╆ box drawings right down heavy and left up light -> ┼
    {0x2547, 0xC5, CloseGroup::Box},  // ╇ box drawings down light and up horizontal heavy -> ┼
    {0x2548, 0xC5, CloseGroup::Box},  // ╈ box drawings up light and down horizontal heavy -> ┼
    {0x2549, 0xC5, CloseGroup::Box},  // ╉ box drawings right light and left vertical heavy -> ┼
    {0x254A, 0xC5, CloseGroup::Box},  // ╊ box drawings left light and right vertical heavy -> ┼
    {0x254B, 0xC5, CloseGroup::Box},  // ╋ box drawings heavy vertical and horizontal -> ┼
    {0x254C, 0xC4, CloseGroup::Box},  // ╌ box drawings light double dash horizontal -> ─
    {0x254D, 0xC4, CloseGroup::Box},  // ╍ box drawings heavy double dash horizontal -> ─
    {0x254E, 0xB3, CloseGroup::Box},  // ╎ box drawings light double dash vertical -> │
    {0x254F, 0xB3, CloseGroup::Box},  // ╏ box drawings heavy double dash vertical -> │
    {0x256D, 0xDA, CloseGroup::Box},  // ╭ box drawings light arc down and right -> ┌
    {0x256E, 0xBF, CloseGroup::Box},  // ╮ box drawings light arc down and left -> ┐
    {0x256F, 0xD9, CloseGroup::Box},  // ╯ box drawings light arc up and left -> ┘
    {0x2570, 0xC0, CloseGroup::Box},  // ╰ box drawings light arc up and right -> └
    {0x2571, 0x2F, CloseGroup::Box},  // ╱ box drawings light diagonal upper right to lower left -> /
    {0x2572, 0x5C, CloseGroup::Box},  // ╲ box drawings light diagonal upper left to lower right -> backslash
    {0x2573, 0x58, CloseGroup::Box},  // ╳ box drawings light diagonal cross -> X
    {0x2574, 0xC4, CloseGroup::Box},  // ╴ box drawings light left -> ─
    {0x2575, 0xB3, CloseGroup::Box},  // ╵ box drawings light up -> │
    {0x2576, 0xC4, CloseGroup::Box},  // ╶ box drawings light right -> ─
    {0x2577, 0xB3, CloseGroup::Box},  // ╷ box drawings light down -> │
    {0x2578, 0xC4, CloseGroup::Box},  // ╸ box drawings heavy left -> ─
    {0x2579, 0xB3, CloseGroup::Box},  // ╹ box drawings heavy up -> │
    {0x257A, 0xC4, CloseGroup::Box},  // ╺ box drawings heavy right -> ─
    {0x257B, 0xB3, CloseGroup::Box},  // ╻ box drawings heavy down -> │
    {0x257C, 0xC4, CloseGroup::Box},  // ╼ box drawings light left and heavy right -> ─
    {0x257D, 0xB3, CloseGroup::Box},  // ╽ box drawings light up and heavy down -> │
    {0x257E, 0xC4, CloseGroup::Box},  // ╾ box drawings heavy left and light right -> ─
    {0x257F, 0xB3, CloseGroup::Box},  // ╿ box drawings heavy up and light down -> │
    // Arrows and pointers of other shapes: the CP437 one of that direction.
    {0x219E, 0x1B, CloseGroup::Arrow},  // ↞ leftwards two headed arrow -> 1Bh
    {0x219F, 0x18, CloseGroup::Arrow},  // ↟ upwards two headed arrow -> 18h
    {0x21A0, 0x1A, CloseGroup::Arrow},  // ↠ rightwards two headed arrow -> 1Ah
    {0x21A1, 0x19, CloseGroup::Arrow},  // ↡ downwards two headed arrow -> 19h
    {0x21A4, 0x1B, CloseGroup::Arrow},  // ↤ leftwards arrow from bar -> 1Bh
    {0x21A5, 0x18, CloseGroup::Arrow},  // ↥ upwards arrow from bar -> 18h
    {0x21A6, 0x1A, CloseGroup::Arrow},  // ↦ rightwards arrow from bar -> 1Ah
    {0x21A7, 0x19, CloseGroup::Arrow},  // ↧ downwards arrow from bar -> 19h
    {0x21A9, 0x1B, CloseGroup::Arrow},  // ↩ leftwards arrow with hook -> 1Bh
    {0x21AA, 0x1A, CloseGroup::Arrow},  // ↪ rightwards arrow with hook -> 1Ah
    {0x21AD, 0x1D, CloseGroup::Arrow},  // ↭ left right wave arrow -> 1Dh
    {0x21BC, 0x1B, CloseGroup::Arrow},  // ↼ leftwards harpoon with barb upwards -> 1Bh
    {0x21BD, 0x1B, CloseGroup::Arrow},  // ↽ leftwards harpoon with barb downwards -> 1Bh
    {0x21BE, 0x18, CloseGroup::Arrow},  // ↾ upwards harpoon with barb rightwards -> 18h
    {0x21BF, 0x18, CloseGroup::Arrow},  // ↿ upwards harpoon with barb leftwards -> 18h
    {0x21C0, 0x1A, CloseGroup::Arrow},  // ⇀ rightwards harpoon with barb upwards -> 1Ah
    {0x21C1, 0x1A, CloseGroup::Arrow},  // ⇁ rightwards harpoon with barb downwards -> 1Ah
    {0x21C2, 0x19, CloseGroup::Arrow},  // ⇂ downwards harpoon with barb rightwards -> 19h
    {0x21C3, 0x19, CloseGroup::Arrow},  // ⇃ downwards harpoon with barb leftwards -> 19h
    {0x21D0, 0x1B, CloseGroup::Arrow},  // ⇐ leftwards double arrow -> 1Bh
    {0x21D1, 0x18, CloseGroup::Arrow},  // ⇑ upwards double arrow -> 18h
    {0x21D2, 0x1A, CloseGroup::Arrow},  // ⇒ rightwards double arrow -> 1Ah
    {0x21D3, 0x19, CloseGroup::Arrow},  // ⇓ downwards double arrow -> 19h
    {0x21D4, 0x1D, CloseGroup::Arrow},  // ⇔ left right double arrow -> 1Dh
    {0x21D5, 0x12, CloseGroup::Arrow},  // ⇕ up down double arrow -> 12h
    {0x21E0, 0x1B, CloseGroup::Arrow},  // ⇠ leftwards dashed arrow -> 1Bh
    {0x21E1, 0x18, CloseGroup::Arrow},  // ⇡ upwards dashed arrow -> 18h
    {0x21E2, 0x1A, CloseGroup::Arrow},  // ⇢ rightwards dashed arrow -> 1Ah
    {0x21E3, 0x19, CloseGroup::Arrow},  // ⇣ downwards dashed arrow -> 19h
    {0x21E6, 0x1B, CloseGroup::Arrow},  // ⇦ leftwards white arrow -> 1Bh
    {0x21E7, 0x18, CloseGroup::Arrow},  // ⇧ upwards white arrow -> 18h
    {0x21E8, 0x1A, CloseGroup::Arrow},  // ⇨ rightwards white arrow -> 1Ah
    {0x21E9, 0x19, CloseGroup::Arrow},  // ⇩ downwards white arrow -> 19h
    {0x21F3, 0x12, CloseGroup::Arrow},  // ⇳ up down white arrow -> 12h
    {0x21FD, 0x1B, CloseGroup::Arrow},  // ⇽ leftwards open-headed arrow -> 1Bh
    {0x21FE, 0x1A, CloseGroup::Arrow},  // ⇾ rightwards open-headed arrow -> 1Ah
    {0x21FF, 0x1D, CloseGroup::Arrow},  // ⇿ left right open-headed arrow -> 1Dh
    {0x25B3, 0x1E, CloseGroup::Arrow},  // △ white up-pointing triangle -> 1Eh
    {0x25B4, 0x1E, CloseGroup::Arrow},  // ▴ black up-pointing small triangle -> 1Eh
    {0x25B5, 0x1E, CloseGroup::Arrow},  // ▵ white up-pointing small triangle -> 1Eh
    {0x25B6, 0x10, CloseGroup::Arrow},  // ▶ black right-pointing triangle -> 10h
    {0x25B7, 0x10, CloseGroup::Arrow},  // ▷ white right-pointing triangle -> 10h
    {0x25B8, 0x10, CloseGroup::Arrow},  // ▸ black right-pointing small triangle -> 10h
    {0x25B9, 0x10, CloseGroup::Arrow},  // ▹ white right-pointing small triangle -> 10h
    {0x25BB, 0x10, CloseGroup::Arrow},  // ▻ white right-pointing pointer -> 10h
    {0x25BD, 0x1F, CloseGroup::Arrow},  // ▽ white down-pointing triangle -> 1Fh
    {0x25BE, 0x1F, CloseGroup::Arrow},  // ▾ black down-pointing small triangle -> 1Fh
    {0x25BF, 0x1F, CloseGroup::Arrow},  // ▿ white down-pointing small triangle -> 1Fh
    {0x25C0, 0x11, CloseGroup::Arrow},  // ◀ black left-pointing triangle -> 11h
    {0x25C1, 0x11, CloseGroup::Arrow},  // ◁ white left-pointing triangle -> 11h
    {0x25C2, 0x11, CloseGroup::Arrow},  // ◂ black left-pointing small triangle -> 11h
    {0x25C3, 0x11, CloseGroup::Arrow},  // ◃ white left-pointing small triangle -> 11h
    {0x25C5, 0x11, CloseGroup::Arrow},  // ◅ white left-pointing pointer -> 11h
    {0x2794, 0x1A, CloseGroup::Arrow},  // ➔ heavy wide-headed rightwards arrow -> 1Ah
    {0x27A1, 0x1A, CloseGroup::Arrow},  // ➡ black rightwards arrow -> 1Ah
    {0x27A4, 0x10, CloseGroup::Arrow},  // ➤ black rightwards arrowhead -> 10h
    {0x27F5, 0x1B, CloseGroup::Arrow},  // ⟵ long leftwards arrow -> 1Bh
    {0x27F6, 0x1A, CloseGroup::Arrow},  // ⟶ long rightwards arrow -> 1Ah
    {0x27F7, 0x1D, CloseGroup::Arrow},  // ⟷ long left right arrow -> 1Dh
    {0x27F8, 0x1B, CloseGroup::Arrow},  // ⟸ long leftwards double arrow -> 1Bh
    {0x27F9, 0x1A, CloseGroup::Arrow},  // ⟹ long rightwards double arrow -> 1Ah
    {0x27FA, 0x1D, CloseGroup::Arrow},  // ⟺ long left right double arrow -> 1Dh
    {0x2B04, 0x1D, CloseGroup::Arrow},  // ⬄ left right white arrow -> 1Dh
    {0x2B05, 0x1B, CloseGroup::Arrow},  // ⬅ leftwards black arrow -> 1Bh
    {0x2B06, 0x18, CloseGroup::Arrow},  // ⬆ upwards black arrow -> 18h
    {0x2B07, 0x19, CloseGroup::Arrow},  // ⬇ downwards black arrow -> 19h
    {0x2B0D, 0x12, CloseGroup::Arrow},  // ⬍ up down black arrow -> 12h
    {0x2B60, 0x1B, CloseGroup::Arrow},  // ⭠ leftwards triangle-headed arrow -> 1Bh
    {0x2B61, 0x18, CloseGroup::Arrow},  // ⭡ upwards triangle-headed arrow -> 18h
    {0x2B62, 0x1A, CloseGroup::Arrow},  // ⭢ rightwards triangle-headed arrow -> 1Ah
    {0x2B63, 0x19, CloseGroup::Arrow},  // ⭣ downwards triangle-headed arrow -> 19h
    {0x2B64, 0x1D, CloseGroup::Arrow},  // ⭤ left right triangle-headed arrow -> 1Dh
    {0x2B65, 0x12, CloseGroup::Arrow},  // ⭥ up down triangle-headed arrow -> 12h
    {0x2BC5, 0x1E, CloseGroup::Arrow},  // ⯅ black medium up-pointing triangle centred -> 1Eh
    {0x2BC6, 0x1F, CloseGroup::Arrow},  // ⯆ black medium down-pointing triangle centred -> 1Fh
    {0x2BC7, 0x11, CloseGroup::Arrow},  // ⯇ black medium left-pointing triangle centred -> 11h
    {0x2BC8, 0x10, CloseGroup::Arrow},  // ⯈ black medium right-pointing triangle centred -> 10h
    {0x1F860, 0x1B, CloseGroup::Arrow},  // 🡠 wide-headed leftwards light barb arrow -> 1Bh
    {0x1F861, 0x18, CloseGroup::Arrow},  // 🡡 wide-headed upwards light barb arrow -> 18h
    {0x1F862, 0x1A, CloseGroup::Arrow},  // 🡢 wide-headed rightwards light barb arrow -> 1Ah
    {0x1F863, 0x19, CloseGroup::Arrow},  // 🡣 wide-headed downwards light barb arrow -> 19h
    // Shapes that CP437 draws alike.
    {0x25AA, 0xFE, CloseGroup::Shape},  // ▪ black small square -> ■
    {0x25CF, 0x07, CloseGroup::Shape},  // ● black circle -> 07h
    {0x25E2, 0xDC, CloseGroup::Shape},  // ◢ black lower right triangle -> ▄
    {0x25E3, 0xDC, CloseGroup::Shape},  // ◣ black lower left triangle -> ▄
    {0x25E4, 0xDF, CloseGroup::Shape},  // ◤ black upper left triangle -> ▀
    {0x25E5, 0xDF, CloseGroup::Shape},  // ◥ black upper right triangle -> ▀
    {0x25FC, 0xFE, CloseGroup::Shape},  // ◼ black medium square -> ■
    {0x25FE, 0xFE, CloseGroup::Shape},  // ◾ black medium small square -> ■
    {0x25EF, 0x09, CloseGroup::Shape},  // ◯ large circle -> 09h
    {0x26AA, 0x09, CloseGroup::Shape},  // ⚪ medium white circle -> 09h
    {0x26AB, 0x07, CloseGroup::Shape},  // ⚫ medium black circle -> 07h
    {0x2B1B, 0xFE, CloseGroup::Shape},  // ⬛ black large square -> ■
    {0x2B24, 0x07, CloseGroup::Shape},  // ⬤ black large circle -> 07h
    // Punctuation of today's text: quotes, dashes and spaces of other widths.
    {0x2002, 0x20, CloseGroup::Punctuation},  //   en space ->  
    {0x2003, 0x20, CloseGroup::Punctuation},  //   em space ->  
    {0x2004, 0x20, CloseGroup::Punctuation},  //   three-per-em space ->  
    {0x2005, 0x20, CloseGroup::Punctuation},  //   four-per-em space ->  
    {0x2006, 0x20, CloseGroup::Punctuation},  //   six-per-em space ->  
    {0x2007, 0x20, CloseGroup::Punctuation},  //   figure space ->  
    {0x2008, 0x20, CloseGroup::Punctuation},  //   punctuation space ->  
    {0x2009, 0x20, CloseGroup::Punctuation},  //   thin space ->  
    {0x200A, 0x20, CloseGroup::Punctuation},  //   hair space ->  
    {0x2010, 0x2D, CloseGroup::Punctuation},  // ‐ hyphen -> -
    {0x2011, 0x2D, CloseGroup::Punctuation},  // ‑ non-breaking hyphen -> -
    {0x2012, 0x2D, CloseGroup::Punctuation},  // ‒ figure dash -> -
    {0x2013, 0x2D, CloseGroup::Punctuation},  // – en dash -> -
    {0x2014, 0x2D, CloseGroup::Punctuation},  // — em dash -> -
    {0x2015, 0x2D, CloseGroup::Punctuation},  // ― horizontal bar -> -
    {0x2018, 0x27, CloseGroup::Punctuation},  // ‘ left single quotation mark -> '
    {0x2019, 0x27, CloseGroup::Punctuation},  // ’ right single quotation mark -> '
    {0x201A, 0x27, CloseGroup::Punctuation},  // ‚ single low-9 quotation mark -> '
    {0x201B, 0x27, CloseGroup::Punctuation},  // ‛ single high-reversed-9 quotation mark -> '
    {0x201C, 0x22, CloseGroup::Punctuation},  // “ left double quotation mark -> "
    {0x201D, 0x22, CloseGroup::Punctuation},  // ” right double quotation mark -> "
    {0x201E, 0x22, CloseGroup::Punctuation},  // „ double low-9 quotation mark -> "
    {0x201F, 0x22, CloseGroup::Punctuation},  // ‟ double high-reversed-9 quotation mark -> "
    {0x202F, 0x20, CloseGroup::Punctuation},  //   narrow no-break space ->  
    {0x2032, 0x27, CloseGroup::Punctuation},  // ′ prime -> '
    {0x2033, 0x22, CloseGroup::Punctuation},  // ″ double prime -> "
    {0x205F, 0x20, CloseGroup::Punctuation},  //   medium mathematical space ->  
    {0x2212, 0x2D, CloseGroup::Punctuation},  // − minus sign -> -
    {0x3000, 0x20, CloseGroup::Punctuation},  //   ideographic space ->  
});

constexpr std::array<CloseGlyph, kTable.size()> Sorted() {
  std::array<CloseGlyph, kTable.size()> sorted = kTable;
  std::sort(sorted.begin(), sorted.end(),
            [](const CloseGlyph& a, const CloseGlyph& b) { return a.Character < b.Character; });
  return sorted;
}

constexpr std::array<CloseGlyph, kTable.size()> kSorted = Sorted();

constexpr bool NoCharacterTwice() {
  for (std::size_t i = 1; i < kSorted.size(); ++i)
    if (kSorted[i - 1].Character == kSorted[i].Character) return false;
  return true;
}
static_assert(NoCharacterTwice(), "a character has one close glyph");

}  // namespace

int CloseCp437(char32_t character) {
  const auto found = std::lower_bound(
      kSorted.begin(), kSorted.end(), character,
      [](const CloseGlyph& entry, char32_t wanted) { return entry.Character < wanted; });
  if (found == kSorted.end() || found->Character != character) return -1;
  return found->Code;
}

const CloseGlyph* CloseGlyphs(std::size_t& count) {
  count = kTable.size();
  return kTable.data();
}
