#include "WebSocketListener.h"

#include <sys/resource.h>

#include <boost/asio/post.hpp>

#include <algorithm>

#include "WebPageSession.h"
#include "WebSocketHub.h"

namespace mb {
namespace {

// Connections beyond the user cap that may still be open at once: page loads, and sockets
// that are told "server full" before they go.
constexpr int kSpareConnections = 256;
constexpr auto kAcceptRetry = std::chrono::milliseconds(100);

// Every WebSocket user holds a descriptor, where ENet's share one socket per host; the soft
// limit is raised towards what the cap needs, as far as the hard limit allows.
void RaiseDescriptorLimit(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur >= static_cast<rlim_t>(wanted)) return;
  limit.rlim_cur = std::min(limit.rlim_max, static_cast<rlim_t>(wanted));
  setrlimit(RLIMIT_NOFILE, &limit);
}

}  // namespace

void WebSocketHub::Accept() {
  acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
    if (stopping) return;
    if (ec) {
      // Out of descriptors, most likely: try again shortly instead of spinning on the error.
      shared.Log.Warn("accept_failed").Field("why", ec.message());
      retry.expires_after(kAcceptRetry);
      retry.async_wait([this](beast::error_code) {
        if (!stopping) Accept();
      });
      return;
    }
    // Small messages go out at once: a relayed call waits for no acknowledgement of the last.
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    const tcp::endpoint remote = socket.remote_endpoint(ignored);
    if (ignored) return Accept();  // gone already
    auto slot = addresses.Take(remote.address());
    const int open = connections.load() + peers.load();
    if (slot && open < shared.Config.MaxCcu + kSpareConnections) {
      StartWebPageSession(*this, std::move(socket), std::move(*slot));
    } else {
      const WebTurnAway why = slot ? WebTurnAway::AllConnections : WebTurnAway::FromAddress;
      shared.Rooms.Metrics().Refused(why == WebTurnAway::FromAddress ? WebRefusal::FromAddress
                                                                      : WebRefusal::AllConnections);
      refusals.Refused(why, RemoteName(socket));
    }
    Accept();
  });
}

WebSocketListener::WebSocketListener(SharedRooms& shared, std::string bind, std::uint16_t port,
                                     const std::string& webRoot, int maxPerAddress)
    : hub_(std::make_unique<WebSocketHub>(shared, std::move(bind), port, webRoot, maxPerAddress)) {}

WebSocketListener::~WebSocketListener() { Stop(); }

bool WebSocketListener::Start() {
  WebSocketHub& hub = *hub_;
  RaiseDescriptorLimit(hub.shared.Config.MaxCcu + kSpareConnections + 64);
  if (!hub.webRootFolder.empty() && !hub.root.Serves()) {
    hub.shared.Log.Error("bad_web_root").Field("web_root", hub.webRootFolder).Field("why", "not a folder other than /");
    return false;
  }
  const std::string& bind = hub.bind;
  beast::error_code ec;
  const auto address = net::ip::make_address(bind, ec);
  const tcp::endpoint endpoint(address, hub.port);
  if (!ec) hub.acceptor.open(endpoint.protocol(), ec);
  if (!ec) hub.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) hub.acceptor.bind(endpoint, ec);
  if (!ec) hub.acceptor.listen(net::socket_base::max_listen_connections, ec);
  if (ec) {
    hub.shared.Log.Error("bind_failed").Field("bind", bind).Field("ws_port", hub.port).Field("why", ec.message());
    return false;
  }
  hub.shared.Log.Info("ws_listening")
      .Field("bind", bind)
      .Field("ws_port", Port())
      .Field("web_root", hub.root.Serves() ? hub.root.Folder() : std::string())
      .Field("max_per_address", hub.addresses.Max());
  return true;
}

std::uint16_t WebSocketListener::Port() const {
  beast::error_code ec;
  const auto endpoint = hub_->acceptor.local_endpoint(ec);
  return ec ? 0 : endpoint.port();
}

void WebSocketListener::RunInBackground() {
  hub_->Accept();
  hub_->thread = std::thread([this] { hub_->io.run(); });
}

void WebSocketListener::Stop() {
  WebSocketHub& hub = *hub_;
  if (!hub.thread.joinable()) return;
  net::post(hub.io, [&hub] {
    hub.stopping = true;
    hub.refusals.Stop();
    beast::error_code ec;
    hub.acceptor.close(ec);
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
  while (hub.peers.load() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  hub.io.stop();
  hub.thread.join();
}

}  // namespace mb
