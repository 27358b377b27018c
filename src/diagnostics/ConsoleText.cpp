/*
 * Applies the console's text rules to UTF-8 strings. Lengths are counted and cuts are placed by
 * skipping continuation bytes, so the truncating functions work in characters while still slicing
 * by byte offset. RichTextReader walks the markup once, gathering plain text until a line break or
 * a colour tag closes the current span.
 */
#include "diagnostics/ConsoleText.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace mb {
namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character; every other byte starts one.
bool IsContinuationByte(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the character with the given index, or the text's size past its end.
std::size_t ByteOffset(const std::string& text, std::size_t characters) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size(); ++at) {
    if (IsContinuationByte(static_cast<unsigned char>(text[at]))) continue;
    // In "é!" the index 1 gives byte offset 2, because the second byte of the first character is
    // not counted.
    if (seen++ == characters) return at;
  }
  return text.size();
}

struct NamedColour {
  std::string_view Name;
  Color Value;
};

constexpr float Byte(int v) { return static_cast<float>(v) / 255.0f; }

constexpr std::array<NamedColour, 14> kNamedColours{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, Byte(0x80), 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"yellow", {1, Byte(0xEB), Byte(0x04), 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {Byte(0x80), Byte(0x80), Byte(0x80), 1}},
    {"gray", {Byte(0x80), Byte(0x80), Byte(0x80), 1}},
    {"orange", {1, Byte(0xA5), 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"brown", {Byte(0xA5), Byte(0x2A), Byte(0x2A), 1}},
    {"purple", {Byte(0x80), 0, Byte(0x80), 1}},
}};

// Names must match exactly, lower case included. "#FFFF00" gives red 1, green 1, blue 0 and full
// alpha; a fourth pair of digits sets the alpha.
std::optional<Color> ParseColour(std::string_view value) {
  if (!value.empty() && value.front() == '#') {
    const std::string_view hex = value.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    for (char c : hex) {
      // Checked up front because strtol would stop quietly at a bad digit and return a partial
      // value.
      if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
    }
    auto channel = [&](std::size_t i) { return Byte(static_cast<int>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16))); };
    return Color{channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f};
  }
  for (const NamedColour& named : kNamedColours) {
    if (named.Name == value) return named.Value;
  }
  return std::nullopt;
}

// Good for one Read only, since the result is moved out of it. Open colours are kept on a stack
// and carry over line breaks.
class RichTextReader {
 public:
  std::vector<std::vector<RichSpan>> Read(std::string_view text) {
    // Flush appends to the last line, so one must exist from the start; an empty text therefore
    // gives one empty line.
    lines_.emplace_back();
    for (std::size_t at = 0; at < text.size();) {
      if (text[at] == '\n') {
        Flush();
        lines_.emplace_back();
        ++at;
      } else if (text[at] == '<') {
        at = Tag(text, at);
      } else {
        pending_ += text[at++];
      }
    }
    Flush();
    return std::move(lines_);
  }

 private:
  // Reads a colour tag at `at` and returns the index after it; any other '<' is plain text.
  std::size_t Tag(std::string_view text, std::size_t at) {
    const std::size_t close = text.find('>', at);
    // Without a closing '>' the tag is empty and matches nothing, so the '<' ends up as plain
    // text.
    const std::string_view tag = close == std::string_view::npos ? std::string_view{} : text.substr(at, close - at + 1);
    if (tag == "</color>" && !colours_.empty()) {
      Flush();
      colours_.pop_back();
      return close + 1;
    }
    constexpr std::string_view kOpen = "<color=";
    // Asks for at least one character of value: "<color=red>" passes with "red", while "<color=>"
    // stays text.
    if (tag.size() > kOpen.size() + 1 && tag.substr(0, kOpen.size()) == kOpen) {
      if (auto colour = ParseColour(tag.substr(kOpen.size(), tag.size() - kOpen.size() - 1))) {
        // The text gathered so far belongs to the outer colour, so it must be closed off before
        // the new one is pushed.
        Flush();
        colours_.push_back(*colour);
        return close + 1;
      }
    }
    // Only the '<' is consumed, so a real tag further on is still found, as in "<b<color=red>".
    pending_ += '<';
    return at + 1;
  }

  void Flush() {
    if (pending_.empty()) return;
    std::optional<Color> colour;
    if (!colours_.empty()) colour = colours_.back();
    lines_.back().push_back({std::move(pending_), colour});
    // A moved-from string has no guaranteed content, so it is emptied explicitly before more text
    // is added.
    pending_.clear();
  }

  std::vector<std::vector<RichSpan>> lines_;
  std::vector<Color> colours_;
  std::string pending_;
};

}  // namespace

const char* ConsolePrefix(LogType type) {
  switch (type) {
    case LogType::Error: return "<color=red>Error: </color>";
    case LogType::Assert: return "<color=red>Assert: </color>";
    case LogType::Warning: return "<color=#FFFF00>Warning: </color>";
    case LogType::Log: return "<color=#58FA58>Output: </color>";
    case LogType::Exception: return "<color=red>Exception: </color>";
  }
  return nullptr;
}

std::size_t CharacterCount(const std::string& text) {
  std::size_t count = 0;
  for (char c : text) count += IsContinuationByte(static_cast<unsigned char>(c)) ? 0 : 1;
  return count;
}

std::string TruncateMessage(const std::string& Message, int maxMessageLength) {
  if (maxMessageLength < 1 || CharacterCount(Message) <= static_cast<std::size_t>(maxMessageLength)) return Message;
  const std::size_t end = ByteOffset(Message, static_cast<std::size_t>(maxMessageLength));
  std::string cut = Message.substr(0, end);
  // The index is valid because the message is longer than the cut. With a limit of 8, "hello
  // world" is cut to "hello wo" and then back to "hello..."; with 5 the cut already ends at a
  // space. A cut without any space stays inside the word. The dots come on top of the limit.
  if (Message[end] != ' ') {
    if (const std::size_t space = cut.rfind(' '); space != std::string::npos) cut.resize(space);
  }
  return cut + "...";
}

// With a limit of 5 and a last message of 4, "ab\ncd\nef" first becomes "d\nef" and then "\nef".
// It trims once, so the result may still exceed the limit.
std::string TruncateOutput(const std::string& Output, int maxOutputLength, int lastMessageLength) {
  if (maxOutputLength < 1 || CharacterCount(Output) <= static_cast<std::size_t>(maxOutputLength)) return Output;
  const std::size_t drop = lastMessageLength > 0 ? ByteOffset(Output, static_cast<std::size_t>(lastMessageLength)) : 0;
  const std::string rest = Output.substr(drop);
  // With no line break left there is no line start to cut back to; the rest is kept.
  const std::size_t lineBreak = rest.find('\n');
  return lineBreak == std::string::npos ? rest : rest.substr(lineBreak);
}

std::vector<std::vector<RichSpan>> RichTextLines(const std::string& text) { return RichTextReader().Read(text); }

}  // namespace mb
