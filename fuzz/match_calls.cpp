// Fuzz target: the received match calls of an online match, fed one after another to the network
// manager of a headless online game scene, with frames in between. Steps: a call (tag 0-14
// names one of the fourteen calls or, for 14 and up, a name that is none; its bytes are an
// argument list in the wire's form), from the opponent or (tag bit 0x40) from someone else; or a
// frame (tag 0x80 and up).

#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "net/Wire.h"
#include "online/MatchProtocol.h"
#include "online/NetworkManager.h"
#include "platform/headless/Headless.h"
#include "scenes/OnlineScene.h"

namespace {

using namespace mb;

std::string CallNameOf(std::uint8_t index) {
  const auto& catalogue = MatchCallCatalogue();
  return index < catalogue.size() ? catalogue[index].name : "Nachricht";
}

CallArgs ArgsOf(const fuzz::Step& step) {
  CallArgs args;
  wire::ByteReader in(step.data, step.size);
  if (!in.Args(&args, wire::Limits::Unbounded())) args.clear();
  return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  HeadlessRunner runner(1);
  Engine& engine = runner.engine();
  engine.Scenes().RegisterScene(kMainMenuScene, "MainMenu", [](Engine&) {});
  engine.Scenes().RegisterScene(kOnlineGameScene, "OnlineGame", [](Engine& e) { BuildOnlineScene(e); });
  NetworkManager& network = engine.World().Create("NetworkManager").AddComponent<NetworkManager>();
  network.Player = PlayerHandle{1, "Anna", true, true};
  network.OpponentPlayer = PlayerHandle{2, "Bea"};
  engine.Scenes().LoadScene(kOnlineGameScene);
  runner.Step();
  runner.Step();

  fuzz::StepReader steps(data, size);
  while (!steps.Done()) {
    const std::uint8_t tag = steps.Tag();
    if (tag >= 0x80) {
      runner.Step();
      continue;
    }
    const fuzz::Step step = steps.Bytes(tag);
    const PlayerHandle sender = tag & 0x40 ? PlayerHandle{3, "Cem"} : network.OpponentPlayer;
    network.ReceiveCall(RemoteCall{sender, CallNameOf(tag & 0x3F), ArgsOf(step)});
  }
  return 0;
}
