// Fuzz target: a received "Nachricht" call of the chat's free-text check, its bytes an argument
// list in the wire's form, handed to a ChatTest on a headless engine.

#include <cstdint>

#include "net/Wire.h"
#include "platform/headless/Headless.h"
#include "ui/ChatTest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace mb;
  CallArgs args;
  wire::ByteReader in(data, size);
  if (!in.Args(&args, wire::Limits::Unbounded())) return 0;
  HeadlessRunner runner(1);
  runner.engine().Log().SetStandardErrorSink(false);
  ChatTest& chat = runner.engine().World().Create("ChatTest").AddComponent<ChatTest>();
  chat.OnRemoteCall(RemoteCall{PlayerHandle{2, "Bea"}, ChatTest::kCallName, args});
  return 0;
}
