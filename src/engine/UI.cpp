/*
 * Edits a text field's content in whole UTF-8 characters, so that neither typing nor erasing
 * leaves part of one behind.
 */
#include "engine/UI.h"

namespace mb {

namespace {
// Length of the UTF-8 sequence that starts with lead, or 0 when lead cannot start one.
std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  // C0 and C1 could only begin overlong forms, so they count as broken.
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::size_t CodePoints(const std::string& text) {
  std::size_t count = 0;
  for (unsigned char c : text) {
    // Continuation bytes have the form 10xxxxxx; counting the others counts characters.
    count += (c & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}
}  // namespace

void UIInputField::Type(std::string_view typed) {
  std::size_t count = CodePoints(text);
  for (std::size_t i = 0; i < typed.size() && count < characterLimit;) {
    const auto lead = static_cast<unsigned char>(typed[i]);
    const std::size_t length = SequenceLength(lead);
    bool whole = length > 0 && i + length <= typed.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(typed[i + k]) & 0xC0) == 0x80;
    }
    // Only the one bad byte is skipped, so reading resumes at the next possible lead byte.
    if (!whole) {
      ++i;
      continue;
    }
    if (length > 1 || (lead >= 0x20 && lead != 0x7F)) {
      text.append(typed.substr(i, length));
      ++count;
    }
    i += length;
  }
}

void UIInputField::Backspace() {
  while (!text.empty()) {
    const auto last = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Stops once the lead byte is gone, which takes its continuation bytes with it.
    if ((last & 0xC0) != 0x80) {
      break;
    }
  }
}

}  // namespace mb
