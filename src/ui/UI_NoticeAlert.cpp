/*
 * Shows a notice in place of the menu: setting a message hides UI_Menue, and closing brings it
 * back. Awake registers the component as an engine service, through which instance finds it. A
 * message meant for a menu still to come waits in a second service until Start takes it out and
 * shows it.
 */
#include "ui/UI_NoticeAlert.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"
#include "ui/UIHelpers.h"

namespace mb {

namespace {
struct NoticeSlot {
  UI_NoticeAlert* instance = nullptr;
};
struct HeldMenuNotice {
  std::string message;
};
}  // namespace

UI_NoticeAlert* UI_NoticeAlert::instance(Engine& engine) {
  auto* slot = engine.FindService<NoticeSlot>();
  return slot ? slot->instance : nullptr;
}

void UI_NoticeAlert::Awake() { engine().SetService(std::make_shared<NoticeSlot>(NoticeSlot{this})); }

void UI_NoticeAlert::HoldForMenu(Engine& engine, const std::string& message) {
  engine.SetService(std::make_shared<HeldMenuNotice>(HeldMenuNotice{message}));
}

void UI_NoticeAlert::Start() {
  network_ = NetworkManager::Instance(engine());
  if (network_) {
    network_->SetNoticeAlert(this);
  }
  if (auto* held = engine().FindService<HeldMenuNotice>()) {
    // The text is copied first, because resetting the service may destroy the object that held
    // points to.
    const std::string message = held->message;
    engine().ResetService<HeldMenuNotice>();
    UI_Notice_MessageSet(message);
  }
}

void UI_NoticeAlert::OnDestroy() {
  // The stored pointer is used only while it is still the current manager, and a registration is
  // withdrawn only if it still names this component, so a successor's stays.
  if (network_ && NetworkManager::Instance(engine()) == network_ && network_->noticeAlert == this) {
    network_->noticeAlert = nullptr;
  }
  if (instance(engine()) == this) {
    engine().ResetService<NoticeSlot>();
  }
}

void UI_NoticeAlert::Update() {
  if (engine().Input().GetKey(Key::G)) {
    UI_Notice_MessageSet("Test bla bla ");
  }
}

void UI_NoticeAlert::UI_Notice_MessageSet(const std::string& args) {
  ui::SetText(UI_Notice_Message, args);
  ui::SetShown(UI_Menue, false);
  ui::SetShown(UI_Notice, true);
}

void UI_NoticeAlert::UI_Notice_Close() {
  ui::SetText(UI_Notice_Message, "");
  ui::SetShown(UI_Menue, true);
  ui::SetShown(UI_Notice, false);
}

}  // namespace mb
