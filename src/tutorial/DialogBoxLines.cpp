/*
 * Shows one label's text as wrapped lines in a column of other labels. Update compares the source
 * text with what was last laid out and calls Layout on a change; Layout hides the source, wraps
 * the text and spreads it over Lines.
 */
#include "tutorial/DialogBoxLines.h"

#include "engine/GameObject.h"
#include "engine/UI.h"

namespace mb {

namespace {
// Characters, not bytes: the texts carry typographic apostrophes.
std::size_t Length(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so a three-byte apostrophe counts once.
    n += (c & 0xC0u) != 0x80u ? 1u : 0u;
  }
  return n;
}

void WrapParagraph(const std::string& paragraph, std::size_t maxChars, std::vector<std::string>& lines) {
  std::string line;
  std::size_t start = 0;
  // The <= lets an empty paragraph through once, so a blank line in the text stays a blank line.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) {
      end = paragraph.size();
    }
    const std::string word = paragraph.substr(start, end - start);
    // At 10 characters, "press the coin" breaks after "press the", since 9 + 1 + 4 is 14.
    if (!line.empty() && Length(line) + 1 + Length(word) > maxChars) {
      lines.push_back(line);
      line = word;
    } else {
      line += (start == 0 ? "" : " ") + word;
    }
    start = end + 1;
  }
  lines.push_back(line);
}
}  // namespace

std::vector<std::string> DialogBoxLines::Wrap(const std::string& text, std::size_t maxChars) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find('\n', start);
    WrapParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start), maxChars, lines);
    if (end == std::string::npos) {
      return lines;
    }
    start = end + 1;
  }
}

void DialogBoxLines::Update() {
  if (Source && (!laidOut_ || Source->text != shown_)) {
    Layout();
  }
}

void DialogBoxLines::Layout() {
  laidOut_ = true;
  shown_ = Source->text;
  Source->enabled = false;
  const std::vector<std::string> wrapped = Wrap(shown_, MaxChars);
  // Three lines at spacing 44 stand at 44, 0 and -44; labels left over are emptied.
  const float top = (static_cast<float>(wrapped.size()) - 1.0f) * LineSpacing * 0.5f;
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    UIText* line = Lines[i];
    line->text = i < wrapped.size() ? wrapped[i] : std::string();
    line->transform().localPosition.y = top - static_cast<float>(i) * LineSpacing;
  }
}

}  // namespace mb
