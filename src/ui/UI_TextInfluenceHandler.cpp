#include "ui/UI_TextInfluenceHandler.h"

#include "ui/UI_TextInfluence.h"

namespace mb {

void TextInfluenceGroup::Start() {
  // Letters that already run keep their own wave and leave no gap in this one.
  int k = 0;
  for (UI_TextInfluence* glyph : TextGlyphList) {
    if (!glyph || glyph->IsActive) {
      continue;
    }
    glyph->SetInfluenceValues(UseLocalRotation, Speed, FirstTimeOffset() + static_cast<float>(k) * StepTimeOffset,
                              Strength, IsActive);
    ++k;
  }
}

void TextInfluenceGroup::SetTextBasePositions() {
  for (UI_TextInfluence* glyph : TextGlyphList) {
    if (!glyph) {
      continue;
    }
    glyph->SetBasePosition();
    if (glyph->IsActive) {
      glyph->SetActive(false);
    }
  }
}

}  // namespace mb
