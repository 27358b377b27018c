#pragma once
// A stand-alone check of free-text calls, apart from the canned chat: it names the local player
// "gast" and a number, and each press of A sends that name with a fixed greeting to everyone in
// the room, itself included; a received greeting goes to the log. It speaks through a client of
// its own, which it services every frame.

#include <optional>
#include <string>

#include "engine/Component.h"
#include "net/MultiplayerClient.h"

namespace mb {

class UIText;

class ChatTest : public Component, public IMultiplayerListener {
 public:
  void Start() override;
  void Update() override;
  void OnRemoteCall(const RemoteCall& call) override;

  // The sender's name and the message of a "Nachricht" call, or nothing when the arguments
  // are not two texts.
  static std::optional<std::pair<std::string, std::string>> ReadNachricht(const CallArgs& args);

  static constexpr const char* kCallName = "Nachricht";
  static constexpr const char* kGreeting = "huhu huhuh!";

  IMultiplayerClient* client = nullptr;
  UIText* myname = nullptr;
  std::string PlayerName;
};

}  // namespace mb
