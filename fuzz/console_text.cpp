// Fuzz target: the log console's text rules on any text (log lines carry players' names). A cut
// message is a prefix of the message ending on a character boundary, within the limit, with
// "..."; the colour markup reads into one line per line break and never into empty pieces; the
// output cut is a suffix of its text.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "diagnostics/ConsoleText.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void CheckCut(const std::string& text, int max) {
  const std::string cut = mb::TruncateMessage(text, max);
  if (max < 1 || mb::CharacterCount(text) <= static_cast<std::size_t>(max)) {
    Check(cut == text);
    return;
  }
  Check(cut.size() >= 3 && cut.compare(cut.size() - 3, 3, "...") == 0);
  const std::string body = cut.substr(0, cut.size() - 3);
  Check(text.compare(0, body.size(), body) == 0);
  Check(mb::CharacterCount(body) <= static_cast<std::size_t>(max));
  Check(body.size() == text.size() || !IsContinuation(text[body.size()]));
}

void CheckMarkup(const std::string& text) {
  const auto lines = mb::RichTextLines(text);
  Check(lines.size() == static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  std::size_t total = 0;
  for (const auto& spans : lines) {
    for (const auto& span : spans) {
      Check(!span.Text.empty() && span.Text.find('\n') == std::string::npos);
      total += span.Text.size();
    }
  }
  Check(total <= text.size());
}

}  // namespace

// The first two bytes are the limits (as small signed numbers, so that cuts happen), the rest is
// the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int max = static_cast<std::int8_t>(data[0]);
  const int last = static_cast<std::int8_t>(data[1]);
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  CheckCut(text, max);
  CheckMarkup(text);
  const std::string rest = mb::TruncateOutput(text, max, last);
  Check(rest.size() <= text.size() && text.compare(text.size() - rest.size(), rest.size(), rest) == 0);
  return 0;
}
