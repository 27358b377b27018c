#include "ui/UI_PointtableHandler.h"

#include <string>

#include "board/MatchController.h"
#include "engine/Rounding.h"
#include "engine/UI.h"

namespace mb {

void UI_PointtableHandler::Start() { LastPointMultiplyer = 1.0f; }

void UI_PointtableHandler::Update() {
  if (!multiplayerHandler || !multiplayerHandler->GameReady || multiplayerHandler->GameDone) {
    return;
  }
  const float multiplier = multiplayerHandler->ActivePointMultiplyer;
  // Until the multiplier first moves the labels keep the texts the scene gave them.
  if (multiplier == LastPointMultiplyer) {
    return;
  }
  LastPointMultiplyer = multiplier;
  for (int code = 0; code < kBlockTypeCount; ++code) {
    if (UIText* label = TablePointTexts[static_cast<std::size_t>(code)]) {
      label->text = std::to_string(RoundToInt(multiplier * *BasePoints(code)));
    }
  }
}

}  // namespace mb
