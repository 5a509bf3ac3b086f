#include "model/model.h"
// TODO(model helper): replace stubs.
Text IntToText(long) { return {}; }
std::int16_t TextToInt(std::string_view) { return 0; }
Text TrimText(std::string_view t) { return Text(t); }
Text TrimRight(std::string_view t) { return Text(t); }
Text TrimLeft(std::string_view t) { return Text(t); }
Text UpperText(std::string_view t) { return Text(t); }
std::size_t FindText(std::string_view, std::string_view) { return 0; }
