// CP437, the PC's character set, and Unicode: the glyphs the terminal shows
// for each code, the code a character typed on the terminal stands for, and
// the cells an imported UTF-8 text becomes.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <utf8proc.h>

#include "console/cp437.h"

namespace {

// The glyph of every CP437 code. The control codes show the graphic glyphs
// the PC's display draws for them; 00h and FFh (a no-break space) are blank.
constexpr std::array<char32_t, 256> kGlyphs = {
    // 00-0F: blank, faces, card suits, bullet and circles, male/female, notes, sun
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    // 10-1F: pointers, double arrow, double exclamation, pilcrow, section,
    // bar, up-down arrow with base, four arrows, right angle, left-right, triangles
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    // 20-2F: ASCII punctuation
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    // 30-3F: digits and punctuation
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    // 40-4F: @ A-O
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    // 50-5F: P-Z [ \ ] ^ _
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    // 60-6F: ` a-o
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    // 70-7F: p-z { | } ~ and the house
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    // 80-8F: Ç ü é â ä à å ç ê ë è ï î ì Ä Å
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    // 90-9F: É æ Æ ô ö ò û ù ÿ Ö Ü ¢ £ ¥ ₧ ƒ
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    // A0-AF: á í ó ú ñ Ñ ª º ¿ ⌐ ¬ ½ ¼ ¡ « »
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    // B0-BF: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    // C0-CF: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    // D0-DF: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // E0-EF: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    // F0-FF: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ blank
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x0020,
};

struct TypedAlias {
  char32_t Character;
  std::uint8_t Code;
};

// Characters that keyboards and input methods send for a glyph CP437 shows
// under another code point: the PC's font draws them alike.
constexpr std::array<TypedAlias, 9> kTypedAliases = {{
    {0x00A0, 0xFF},  // no-break space: FFh is the PC's no-break space
    {0x03B2, 0xE1},  // Greek small beta, drawn as ß
    {0x03BC, 0xE6},  // Greek small mu, drawn as µ
    {0x2126, 0xEA},  // ohm sign, drawn as Ω
    {0x2211, 0xE4},  // n-ary summation, drawn as Σ
    {0x2208, 0xEE},  // element of, drawn as ε
    {0x03D5, 0xED},  // phi symbol, drawn as φ
    {0x2205, 0xED},  // empty set, drawn as φ
    {0x00F0, 0xEB},  // eth, drawn as δ
}};

struct ReverseEntry {
  char32_t Character;
  std::uint8_t Code;
};

// Every non-ASCII glyph of 01h-FEh plus the aliases, sorted for a binary
// search. The blanks of 00h and FFh are left out: a typed space is 20h.
constexpr std::size_t kReverseCount = 31 + 1 + 127 + kTypedAliases.size();

constexpr std::array<ReverseEntry, kReverseCount> MakeReverse() {
  std::array<ReverseEntry, kReverseCount> entries{};
  std::size_t at = 0;
  for (int code = 0x01; code <= 0xFE; ++code) {
    if (code >= 0x20 && code <= 0x7E) continue;
    entries[at++] = {kGlyphs[code], static_cast<std::uint8_t>(code)};
  }
  for (const TypedAlias& alias : kTypedAliases) entries[at++] = {alias.Character, alias.Code};
  std::sort(entries.begin(), entries.end(),
            [](const ReverseEntry& a, const ReverseEntry& b) { return a.Character < b.Character; });
  return entries;
}

constexpr std::array<ReverseEntry, kReverseCount> kReverse = MakeReverse();

constexpr bool NoCharacterTwice() {
  for (std::size_t i = 1; i < kReverse.size(); ++i)
    if (kReverse[i - 1].Character == kReverse[i].Character) return false;
  return true;
}
static_assert(NoCharacterTwice(), "a character must stand for one CP437 code");

bool IsCombiningMark(char32_t character) {
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(character))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
      return true;
    default:
      return false;
  }
}

// The one character NFC makes of a character and a combining mark, or 0.
char32_t Composed(char32_t base, char32_t mark) {
  utf8proc_uint8_t pair[8];
  utf8proc_ssize_t length = utf8proc_encode_char(static_cast<utf8proc_int32_t>(base), pair);
  length += utf8proc_encode_char(static_cast<utf8proc_int32_t>(mark), pair + length);
  utf8proc_uint8_t* composed = nullptr;
  const utf8proc_ssize_t size =
      utf8proc_map(pair, length, &composed, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  char32_t result = 0;
  if (size > 0) {
    utf8proc_int32_t first = 0;
    const utf8proc_ssize_t taken = utf8proc_iterate(composed, size, &first);
    if (taken == size && first > 0) result = static_cast<char32_t>(first);
  }
  std::free(composed);
  return result;
}

}  // namespace

char32_t Cp437ToUnicode(std::uint8_t code) { return kGlyphs[code]; }

int UnicodeToCp437(char32_t character) {
  // ASCII, and the C0 controls and DEL, are the same bytes in CP437.
  if (character < 0x80) return static_cast<int>(character);
  const auto found = std::lower_bound(
      kReverse.begin(), kReverse.end(), character,
      [](const ReverseEntry& entry, char32_t wanted) { return entry.Character < wanted; });
  if (found == kReverse.end() || found->Character != character) return -1;
  return found->Code;
}

Utf8Step Utf8Feed(Utf8Reader& reader, std::uint8_t byte, char32_t& character) {
  if (reader.Needed == 0) {
    reader.Low = 0x80;
    reader.High = 0xBF;
    if (byte < 0x80) {
      character = byte;
      return Utf8Step::Character;
    }
    if (byte >= 0xC2 && byte <= 0xDF) {
      reader.Partial = byte & 0x1F;
      reader.Needed = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      reader.Partial = byte & 0x0F;
      reader.Needed = 2;
      if (byte == 0xE0) reader.Low = 0xA0;   // shorter forms are overlong
      if (byte == 0xED) reader.High = 0x9F;  // D800-DFFF are surrogates
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      reader.Partial = byte & 0x07;
      reader.Needed = 3;
      if (byte == 0xF0) reader.Low = 0x90;   // overlong
      if (byte == 0xF4) reader.High = 0x8F;  // past 10FFFF
    } else {
      return Utf8Step::Invalid;  // a continuation byte, C0, C1 or F5-FF
    }
    return Utf8Step::Pending;
  }
  if (byte < reader.Low || byte > reader.High) {
    reader.Needed = 0;
    return Utf8Step::Invalid;
  }
  reader.Partial = reader.Partial << 6 | (byte & 0x3F);
  reader.Low = 0x80;
  reader.High = 0xBF;
  if (--reader.Needed > 0) return Utf8Step::Pending;
  character = reader.Partial;
  return Utf8Step::Character;
}

namespace {

bool Continues(std::uint8_t byte, std::uint8_t low = 0x80, std::uint8_t high = 0xBF) {
  return byte >= low && byte <= high;
}

// The length of the character that starts at a byte from 80h up, all of
// whose bytes are at hand (four may be read); 0 when it is no character.
// The same ranges as Utf8Feed's: no overlong forms, surrogates or past 10FFFF.
int WholeCharacter(const std::uint8_t* at) {
  const std::uint8_t lead = at[0];
  if (lead < 0xC2) return 0;
  if (lead < 0xE0) return Continues(at[1]) ? 2 : 0;
  if (lead < 0xF0) {
    const std::uint8_t low = lead == 0xE0 ? 0xA0 : 0x80;
    const std::uint8_t high = lead == 0xED ? 0x9F : 0xBF;
    return Continues(at[1], low, high) && Continues(at[2]) ? 3 : 0;
  }
  if (lead < 0xF5) {
    const std::uint8_t low = lead == 0xF0 ? 0x90 : 0x80;
    const std::uint8_t high = lead == 0xF4 ? 0x8F : 0xBF;
    return Continues(at[1], low, high) && Continues(at[2]) && Continues(at[3]) ? 4 : 0;
  }
  return 0;
}

// The imported cell of every character below U+2600, where nearly all that
// text and art holds lies: looked up once rather than searched each time.
constexpr char32_t kImportTableEnd = 0x2600;

int SearchedImportCell(char32_t character) {
  const int code = UnicodeToCp437(character);
  if (code >= 0) return code;
  const int close = CloseCp437(character);
  if (close >= 0) return close;
  return IsCombiningMark(character) ? kNoCell : '?';  // a mark belongs to the character before it
}

int ImportCell(char32_t character) {
  static const std::array<std::int16_t, kImportTableEnd> table = [] {
    std::array<std::int16_t, kImportTableEnd> cells{};
    for (char32_t c = 0; c < kImportTableEnd; ++c) cells[c] = static_cast<std::int16_t>(SearchedImportCell(c));
    return cells;
  }();
  return character < kImportTableEnd ? table[character] : SearchedImportCell(character);
}

bool AllAscii(const std::uint8_t* at) {
  std::uint64_t words[2];
  std::memcpy(words, at, sizeof words);
  return ((words[0] | words[1]) & 0x8080808080808080u) == 0;
}

// The UTF-8 test as a machine of nine states, each a shift of six bits: the
// row of a byte holds, at each state's shift, the shift of the state it
// goes to. A byte is then one load, a shift and a mask, with no branch on
// what the text holds (art mixes ASCII and characters at random). The
// ranges are Utf8Feed's: no overlong forms, surrogates or past 10FFFF.
enum CheckState : std::uint8_t {
  kBetween = 0,         // between characters
  kNeedOne = 6,         // one continuation byte to come
  kNeedTwo = 12,
  kNeedThree = 18,
  kAfterE0 = 24,        // A0-BF next
  kAfterED = 30,        // 80-9F next
  kAfterF0 = 36,        // 90-BF next
  kAfterF4 = 42,        // 80-8F next
  kBroken = 48,         // no character can hold what came: stays so
};

constexpr CheckState NextState(CheckState state, int byte) {
  const bool continuation = byte >= 0x80 && byte <= 0xBF;
  switch (state) {
    case kBetween:
      if (byte < 0x80) return kBetween;
      if (byte >= 0xC2 && byte <= 0xDF) return kNeedOne;
      if (byte == 0xE0) return kAfterE0;
      if (byte == 0xED) return kAfterED;
      if (byte >= 0xE1 && byte <= 0xEF) return kNeedTwo;
      if (byte == 0xF0) return kAfterF0;
      if (byte == 0xF4) return kAfterF4;
      if (byte >= 0xF1 && byte <= 0xF3) return kNeedThree;
      return kBroken;
    case kNeedOne: return continuation ? kBetween : kBroken;
    case kNeedTwo: return continuation ? kNeedOne : kBroken;
    case kNeedThree: return continuation ? kNeedTwo : kBroken;
    case kAfterE0: return byte >= 0xA0 && byte <= 0xBF ? kNeedOne : kBroken;
    case kAfterED: return byte >= 0x80 && byte <= 0x9F ? kNeedOne : kBroken;
    case kAfterF0: return byte >= 0x90 && byte <= 0xBF ? kNeedTwo : kBroken;
    case kAfterF4: return byte >= 0x80 && byte <= 0x8F ? kNeedTwo : kBroken;
    case kBroken: return kBroken;
  }
  return kBroken;
}

constexpr std::array<std::uint64_t, 256> MakeCheckRows() {
  constexpr CheckState kStates[] = {kBetween, kNeedOne, kNeedTwo, kNeedThree, kAfterE0,
                                    kAfterED, kAfterF0, kAfterF4, kBroken};
  std::array<std::uint64_t, 256> rows{};
  for (int byte = 0; byte < 256; ++byte)
    for (const CheckState state : kStates)
      rows[byte] |= static_cast<std::uint64_t>(NextState(state, byte)) << state;
  return rows;
}
constexpr std::array<std::uint64_t, 256> kCheckRows = MakeCheckRows();

}  // namespace

void Utf8CheckBytes(Utf8Check& check, const char* bytes, std::size_t count) {
  if (check.Invalid) return;
  const auto* at = reinterpret_cast<const std::uint8_t*>(bytes);
  const auto* end = at + count;
  std::uint64_t state = check.State;
  std::uint8_t high = 0;  // the bytes' top bits: valid text with one has a character of more than one byte
  while (end - at >= 16) {
    // Most text is ASCII: sixteen bytes at a time between characters.
    if (state == kBetween && AllAscii(at)) {
      at += 16;
      continue;
    }
    for (const auto* stop = at + 16; at < stop; ++at) {
      state = kCheckRows[*at] >> state & 63;
      high |= *at;
    }
    if (state == kBroken) break;
  }
  for (; at < end; ++at) {
    state = kCheckRows[*at] >> state & 63;
    high |= *at;
  }
  check.State = static_cast<std::uint8_t>(state);
  if (state == kBroken) check.Invalid = true;
  if (high & 0x80) check.MultiByte = true;
}

bool Utf8CheckPassed(const Utf8Check& check) {
  return !check.Invalid && check.MultiByte && check.State == kBetween;
}

int ImportedCharacter(char32_t character, bool first) {
  constexpr char32_t kByteOrderMark = 0xFEFF;
  if (character == kByteOrderMark && first) return kNoCell;
  return ImportCell(character);
}

int Utf8Whole(const std::uint8_t* at, char32_t& character) {
  const int length = WholeCharacter(at);
  switch (length) {
    case 2: character = (at[0] & 0x1Fu) << 6 | (at[1] & 0x3Fu); break;
    case 3: character = (at[0] & 0x0Fu) << 12 | (at[1] & 0x3Fu) << 6 | (at[2] & 0x3Fu); break;
    case 4:
      character = (at[0] & 0x07u) << 18 | (at[1] & 0x3Fu) << 12 | (at[2] & 0x3Fu) << 6 | (at[3] & 0x3Fu);
      break;
    default: break;
  }
  return length;
}

int Utf8ImportByte(Utf8Reader& reader, std::uint8_t byte, int (&cells)[2]) {
  int count = 0;
  reader.Recomposed = kNoCell;
  const bool open = reader.Needed > 0;
  char32_t character = 0;
  Utf8Step step = Utf8Feed(reader, byte, character);
  if (step == Utf8Step::Invalid) {
    cells[count++] = '?';
    reader.Begun = true;
    reader.Last = 0;
    if (!open) return count;
    step = Utf8Feed(reader, byte, character);  // the byte that broke it starts afresh
    if (step == Utf8Step::Invalid) {
      cells[count++] = '?';
      return count;
    }
  }
  if (step == Utf8Step::Character) {
    const int cell = ImportedCharacter(character, !reader.Begun);
    reader.Begun = true;
    if (cell != kNoCell) {
      cells[count++] = cell;
      reader.Last = character;
    } else if (reader.Last != 0 && IsCombiningMark(character)) {
      const char32_t composed = Composed(reader.Last, character);
      const int code = composed == 0 ? -1 : ImportedCharacter(composed, false);
      // Only a composition CP437 has changes the cell; any other mark is dropped.
      if (code >= 0 && code != '?') {
        reader.Recomposed = code;
        reader.Last = composed;
      }
    }
  }
  return count;
}
