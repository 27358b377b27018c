#pragma once
// The menu's notice panel: one message of the online connection at a time (a wrong code, a full
// server), over the menu, until closed.

#include <string>

#include "engine/Component.h"
#include "online/OnlineMatchHooks.h"

namespace mb {

class GameObject;
class NetworkManager;
class UIText;

class UI_NoticeAlert : public Component, public OnlineNoticeHooks {
 public:
  // The engine's notice panel, or none.
  static UI_NoticeAlert* instance(Engine& engine);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Keeps a notice for the menu's panel, which shows it when it starts (a match that ended
  // while away from the menu says how).
  static void HoldForMenu(Engine& engine, const std::string& message);

  void UI_Notice_MessageSet(const std::string& args);
  void UI_Notice_Close();

  void ShowNotice(const std::string& message) override { UI_Notice_MessageSet(message); }
  // The connection failed or dropped for a reason other than our own leaving.
  void ShowConnectionWarning() override { UI_Notice_MessageSet(kConnectionNotice); }

  static constexpr const char* kConnectionNotice =
      "The game server cannot be reached. Check your connection and try again.";

  UIText* UI_Notice_Message = nullptr;
  GameObject* UI_Menue = nullptr;
  GameObject* UI_Notice = nullptr;

 private:
  NetworkManager* network_ = nullptr;
};

}  // namespace mb
