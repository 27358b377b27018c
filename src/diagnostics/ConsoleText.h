#pragma once
// The console's text rules: the kind prefixes in colour markup, cutting long messages at a word,
// and reading the markup back into coloured pieces for drawing. Lengths count characters (UTF-8
// code points), so a cut never splits one.

#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Sprite.h"

namespace mb {

// "<color=red>Error: </color>" and the like; nullptr for a kind the console does not show.
const char* ConsolePrefix(LogType type);

// A message of more than maxMessageLength characters is cut there, or before the last space of
// the cut when the cut would end inside a word, and "..." is appended. maxMessageLength < 1
// keeps every message whole.
std::string TruncateMessage(const std::string& Message, int maxMessageLength);

// Text over maxOutputLength characters loses its first lastMessageLength characters and then
// the rest of the line they ended in (the line break stays at the front).
std::string TruncateOutput(const std::string& Output, int maxOutputLength, int lastMessageLength);

std::size_t CharacterCount(const std::string& text);

// One run of equally coloured text; no colour means the style's own.
struct RichSpan {
  std::string Text;
  std::optional<Color> Colour;
  bool operator==(const RichSpan&) const = default;
};

// The text split at line breaks, each line into spans by <color=...> ... </color>. Colours are
// names (red, yellow ...) or #RRGGBB / #RRGGBBAA; a tag that is not understood stays as text.
std::vector<std::vector<RichSpan>> RichTextLines(const std::string& text);

}  // namespace mb
