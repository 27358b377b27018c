/*
 * Each frame the length of the typed name picks the hint or the limit notice, and Return goes to
 * the start-up script's save.
 */
#include "ui/NameQuestion.h"

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/UI.h"
#include "ui/StartScript.h"
#include "ui/UIHelpers.h"

namespace mb {

namespace {
// Letters, not bytes: a name may carry any letter.
std::size_t Letters(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so "Zoë" is four bytes but counts
  // 3.
  for (unsigned char c : text) n += (c & 0xC0u) != 0x80u ? 1u : 0u;
  return n;
}
}  // namespace

std::string NameQuestion::LimitText(std::size_t limit) {
  return "Names are cut at " + std::to_string(limit) + " characters";
}

void NameQuestion::Update() {
  if (field && hint) {
    const std::string text = Letters(field->text) >= field->characterLimit ? LimitText(field->characterLimit) : Hint;
    if (hint->text != text) hint->text = text;
  }
  if (start && engine().Input().GetKeyDown(Key::Return)) {
    start->button_SavePlayerName();
  }
}

}  // namespace mb
