#pragma once
// The network traffic window: what the multiplayer client counts about its connection (messages
// out and in, their averages per second, its traffic summaries, round-trip time, resends, the
// longest gaps and callbacks). Left Shift + Tab shows and hides it. It only reads, switches and
// resets the client's statistics; nothing in the game depends on it.

#include <cstdint>

#include "diagnostics/DiagnosticsGui.h"
#include "engine/Component.h"

namespace mb {

class IMultiplayerClient;
struct NetStatsTexts;

class NetStatsWindow : public Component {
 public:
  // Takes the screen's right edge when placed at x <= 0.
  void Start() override;
  // Left Shift + Tab: statistics on, window shown or hidden.
  void Update() override;
  void OnGUI() override;
  bool HasGUI() const override { return true; }

  // The client whose statistics are shown: this one when set, else the network manager's.
  IMultiplayerClient* client = nullptr;
  IMultiplayerClient* Client() const;

  bool statsWindowOn = true;
  bool statsOn = true;
  bool healthStatsVisible = false;
  bool trafficStatsOn = false;
  bool buttonsOn = false;
  GuiRect statsRect{0.0f, 100.0f, 200.0f, 50.0f};
  std::int32_t WindowId = 100;

 private:
  void Apply(const NetStatsClicks& clicks, const NetStatsTexts& texts);
};

}  // namespace mb
