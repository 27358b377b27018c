#pragma once
// What is left of game invitations: the flags holder the main menu's invitation popup reads,
// and two passive label holders. Nothing in the game raises an invitation, so these stay
// dormant; they exist so that the menu's accept and decline and the list's unseen mark hold
// together. A build with a source of invitations would set HasUnseenInvitations and fill
// UI_InvitationHandler's text.

#include <string>

#include "engine/Component.h"

namespace mb {

class Engine;
class UIText;

class GPInvitationHandler {
 public:
  // The handler of this engine, made on first use.
  static GPInvitationHandler& Instance(Engine& engine);

  void Activate() {
    IsActive = true;
    InvitationPopupVisible = false;
  }
  bool ShouldAutoAccept() const { return mShouldAutoAccept; }
  void AcceptInvitation() {}
  void DeclineInvitation() {}
  void Clear() {}

  bool mShouldAutoAccept = false;
  bool IsActive = false;
  bool InvitationPopupVisible = false;
  bool HasUnseenInvitations = false;
};

class UI_InvitationHandler : public Component {
 public:
  bool HasUpdate() const override { return false; }
  UIText* InvitationText = nullptr;
};

class uielementserverlist : public Component {
 public:
  bool HasUpdate() const override { return false; }
  void settextui(const std::string& a, const std::string& b);
  void jointhis() {}

  UIText* servername = nullptr;
  UIText* slots = nullptr;
};

}  // namespace mb
