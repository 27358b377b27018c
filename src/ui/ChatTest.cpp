/*
 * Start picks the name and registers this component for remote calls, Update keeps the client
 * serviced and sends on a key press, and OnRemoteCall passes what arrives through ReadNachricht
 * before logging it.
 */
#include "ui/ChatTest.h"

#include "engine/Engine.h"
#include "engine/UI.h"
#include "ui/UIHelpers.h"

namespace mb {

void ChatTest::Start() {
  PlayerName = "gast" + std::to_string(Random().RangeInclusive(0, 999999));
  ui::SetText(myname, PlayerName);
  if (client) {
    client->SetListener(this);
    client->SetNickName(PlayerName);
  }
}

void ChatTest::Update() {
  if (!client) return;
  client->Service();
  if (engine().Input().GetKeyDown(Key::A)) {
    client->CallAll(kCallName, {PlayerName, std::string(kGreeting)});
  }
}

// The count is tested before the arguments are touched, and get_if gives null for another type, so
// a malformed call ends as nullopt, not as an exception.
std::optional<std::pair<std::string, std::string>> ChatTest::ReadNachricht(const CallArgs& args) {
  if (args.size() != 2) return std::nullopt;
  const auto* name = std::get_if<std::string>(&args[0]);
  const auto* message = std::get_if<std::string>(&args[1]);
  if (!name || !message) return std::nullopt;
  return std::make_pair(*name, *message);
}

void ChatTest::OnRemoteCall(const RemoteCall& call) {
  if (call.Name != kCallName) return;
  if (auto nachricht = ReadNachricht(call.Args)) {
    Log().Info(nachricht->first + " von " + nachricht->second);
  } else {
    Log().Warning("ChatTest: a Nachricht without two texts from " + call.Sender.ToString());
  }
}

}  // namespace mb
