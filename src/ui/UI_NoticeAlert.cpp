#include "ui/UI_NoticeAlert.h"

#include <memory>

#include "engine/Engine.h"
#include "engine/UI.h"
#include "online/NetworkManager.h"

namespace mb {

namespace {
struct NoticeSlot {
  UI_NoticeAlert* instance = nullptr;
};
}  // namespace

UI_NoticeAlert* UI_NoticeAlert::instance(Engine& engine) {
  auto* slot = engine.FindService<NoticeSlot>();
  return slot ? slot->instance : nullptr;
}

void UI_NoticeAlert::Awake() { engine().SetService(std::make_shared<NoticeSlot>(NoticeSlot{this})); }

void UI_NoticeAlert::Start() {
  network_ = NetworkManager::Instance(engine());
  if (network_) {
    network_->noticeAlert = this;
  }
}

void UI_NoticeAlert::OnDestroy() {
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
  if (UI_Notice_Message) {
    UI_Notice_Message->text = args;
  }
  if (UI_Menue) {
    UI_Menue->SetActive(false);
  }
  if (UI_Notice) {
    UI_Notice->SetActive(true);
  }
}

void UI_NoticeAlert::UI_Notice_Close() {
  if (UI_Notice_Message) {
    UI_Notice_Message->text.clear();
  }
  if (UI_Menue) {
    UI_Menue->SetActive(true);
  }
  if (UI_Notice) {
    UI_Notice->SetActive(false);
  }
}

}  // namespace mb
