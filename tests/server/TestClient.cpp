/*
 * Wraps a RoomClient whose reports land in Events and Calls, and drives groups of such clients
 * from the test's own thread. ConnectAll starts the links, and Pump then services the clients in
 * turn until a condition holds or time runs out. Nothing here services a client between pumps, so
 * a test has to pump before it can see a result.
 */
#include "TestClient.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace mb {
namespace testing {

TestClient::TestClient(std::uint16_t port, std::string nickname, std::string host, EnetTransportSettings link) {
  auto transport = std::make_unique<EnetClientTransport>(link);
  // The pointer is taken before the move; RoomClient owns the transport from then on.
  transport_ = transport.get();
  client_ = std::make_unique<RoomClient>(std::move(transport), host, port);
  client_->SetListener(this);
  client_->SetNickName(nickname);
}

TestClient::TestClient(std::unique_ptr<IClientTransport> transport, std::uint16_t port, std::string nickname)
    : client_(std::make_unique<RoomClient>(std::move(transport), "127.0.0.1", port)) {
  client_->SetListener(this);
  client_->SetNickName(nickname);
}

bool TestClient::Saw(const std::string& event) const {
  return std::find(Events.begin(), Events.end(), event) != Events.end();
}

int TestClient::Count(const std::string& event) const {
  return static_cast<int>(std::count(Events.begin(), Events.end(), event));
}

void TestClient::Clear() {
  Events.clear();
  Calls.clear();
}

bool Pump(const std::vector<TestClient*>& clients, const std::function<bool()>& done,
          const std::function<void()>& extra, int maxMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
  while (true) {
    for (TestClient* c : clients) {
      if (!c->Gone) c->Client().Service();
    }
    if (extra) extra();
    // Checked before the deadline, so even a zero time limit gives one round of service and one
    // chance to succeed.
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

void PumpFor(const std::vector<TestClient*>& clients, int ms, const std::function<void()>& extra) {
  // The condition never holds, so this runs for the full time and the false result means nothing.
  Pump(clients, [] { return false; }, extra, ms);
}

bool ConnectAll(const std::vector<TestClient*>& clients, const std::string& version) {
  for (TestClient* c : clients) {
    if (!c->Client().Connect(version)) return false;
  }
  return Pump(clients, [&] {
    return std::all_of(clients.begin(), clients.end(), [](TestClient* c) { return c->Client().IsConnectedAndReady(); });
  });
}

}  // namespace testing
}  // namespace mb
