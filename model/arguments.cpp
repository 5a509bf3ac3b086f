// The programs' arguments as a Linux shell hands them over: one word each,
// already split, with "/" as the path separator. DOS options are still
// understood, glued to a name or on their own.
#include <span>
#include <string_view>

#include "model/model.h"

namespace {

bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

bool OptionMatches(std::string_view text, std::size_t at, std::string_view option, std::size_t longer) {
  return option.size() > longer && text.size() - at >= option.size() &&
         UpperText(text.substr(at, option.size())) == option;
}

// The length of the known option that starts `text` at `at`, matched in any
// case: a screen form's or one of `extra`. The longest one wins, so that no
// option can hide a longer one. 0 when none does.
std::size_t OptionAt(std::string_view text, std::size_t at, std::span<const std::string_view> extra) {
  std::size_t best = 0;
  for (const ScreenForm& form : kScreenForms)
    if (OptionMatches(text, at, form.Option, best)) best = std::string_view(form.Option).size();
  for (std::string_view option : extra)
    if (OptionMatches(text, at, option, best)) best = option.size();
  return best;
}

bool OnlyOptions(std::string_view text, std::span<const std::string_view> extra) {
  if (text.empty()) return false;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = OptionAt(text, at, extra);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Where the last part of a name starts: after its last "/" or backslash.
std::size_t LastPartStart(std::string_view name) {
  const std::size_t separator = name.find_last_of("/\\");
  return separator == std::string_view::npos ? 0 : separator + 1;
}

const char* ExtensionFor(std::string_view name) { return TypedInLowerCase(name) ? ".bin" : ".BIN"; }

}  // namespace

bool TypedInLowerCase(std::string_view name) {
  for (char c : name.substr(LastPartStart(name)))
    if (IsLower(c)) return true;
  return false;
}

ArgumentParts SplitArgument(std::string_view argument, std::span<const std::string_view> extra) {
  if (OnlyOptions(argument, extra)) return {Text(), UpperText(argument)};
  const std::size_t slash = argument.find('/');
  if (slash != std::string_view::npos && slash > 0 && OnlyOptions(argument.substr(slash), extra))
    return {Text(argument.substr(0, slash)), UpperText(argument.substr(slash))};
  return {Text(argument), Text()};
}

Text BlockFileName(std::string_view typed) {
  Text name(typed);
  const std::string_view last = std::string_view(name).substr(LastPartStart(name));
  // "." and ".." are directories, not names ending in a dot.
  if (!last.empty() && last.back() == '.' && last.find_first_not_of('.') != std::string_view::npos) {
    name.pop_back();
    return name;
  }
  // A backslash name keeps the DOS rule, where a "." in a directory counts
  // too; on a Linux path only the file's own part can hold its extension.
  const std::size_t slash = name.rfind('/');
  const std::size_t from = slash == Text::npos ? 0 : slash + 1;
  if (name.find('.', from) == Text::npos) name += ExtensionFor(name);
  return name;
}

Text WithBlockExtension(std::string_view name) {
  const Text upper = UpperText(name);
  if (upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".BIN") == 0) return Text(name);
  const std::size_t start = LastPartStart(name);
  const std::size_t dot = name.rfind('.');
  // A leading dot makes a hidden name, not an extension.
  const std::size_t end = dot != std::string_view::npos && dot > start ? dot : name.size();
  return Text(name.substr(0, end)) + ExtensionFor(name);
}

InfoRequest AskedForInfo(const std::vector<Text>& arguments) {
  InfoRequest request = InfoRequest::None;
  for (const Text& argument : arguments) {
    if (argument == "--help" || argument == "-h") return InfoRequest::Help;
    if (argument == "--version") request = InfoRequest::Version;
  }
  return request;
}
