// Byte strings with an explicit length: byte 0 is an ordinary character
// everywhere except at the ends, where trimming treats it as a blank.
#include <cstdint>
#include <string>

#include "model/model.h"

namespace {

bool IsTrimmed(char c) { return c == ' ' || c == '\0'; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

Text IntToText(long value) { return std::to_string(value); }

std::int16_t TextToInt(std::string_view text) {
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < text.size() && text[at] == ' ') ++at;
  };
  skipBlanks();
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Unsigned so that overflow wraps the way a 32-bit register does.
  std::uint32_t value = 0;
  for (skipBlanks(); at < text.size() && IsDigit(text[at]); skipBlanks()) {
    value = value * 10u + static_cast<std::uint32_t>(text[at] - '0');
    ++at;
  }
  if (negative) value = 0u - value;
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFFu));
}

Text TrimRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && IsTrimmed(text[end - 1])) --end;
  return Text(text.substr(0, end));
}

Text TrimLeft(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsTrimmed(text[start])) ++start;
  return Text(text.substr(start));
}

Text TrimText(std::string_view text) { return TrimLeft(TrimRight(text)); }

Text UpperText(std::string_view text) {
  Text upper(text);
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return upper;
}

std::size_t FindText(std::string_view haystack, std::string_view needle) {
  // An empty needle is never "found": callers test the position for 0.
  if (needle.empty()) return 0;
  const std::size_t at = haystack.find(needle);
  return at == std::string_view::npos ? 0 : at + 1;
}

namespace {

// Bytes in a well-formed UTF-8 character at the text's start that is no C1
// control; 0 when there is none there.
std::size_t PrintableUtf8Length(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    if (lead == 0xC2) low = 0xA0;  // U+0080-U+009F: C1 controls, which terminals obey
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  return length;
}

}  // namespace

Text EscapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  Text shown;
  std::size_t at = 0;
  while (at < text.size()) {
    const auto byte = static_cast<std::uint8_t>(text[at]);
    if (byte >= 0x20 && byte < 0x7F) {
      shown += static_cast<char>(byte);
      ++at;
      continue;
    }
    if (const std::size_t length = byte >= 0x80 ? PrintableUtf8Length(text.substr(at)) : 0; length > 0) {
      shown.append(text.substr(at, length));
      at += length;
      continue;
    }
    shown += "\\x";
    shown += kHex[byte >> 4];
    shown += kHex[byte & 15];
    ++at;
  }
  return shown;
}
