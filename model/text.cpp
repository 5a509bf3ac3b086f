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
