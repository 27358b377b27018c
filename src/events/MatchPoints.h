#pragma once
// The two players' totals with their point labels and panels. The point accounting adds to
// them, the win condition compares them, the match controller sets them up.

#include "engine/Component.h"

namespace mb {

class GameObject;
class UIText;

class MatchPoints : public Component {
 public:
  int LocalPlayerPoints = 0;
  int RemotePlayerPoints = 0;  // single player: AiPlayerPoints
  UIText* LocalPlayerScore = nullptr;
  UIText* RemotePlayerScore = nullptr;  // single player: AiPlayerScore
  GameObject* LocalPlayerUI = nullptr;
  GameObject* RemotePlayerUI = nullptr;  // single player: AiPlayerUI
};

}  // namespace mb
