#pragma once
// What the WebSocket listener's connections share, inside the listener's own sources: the
// room logic, the one I/O context whose thread runs them all, the web root, the counts of open
// connections (in all and by address) and the log of refusals. Beast's names are shortened
// here for those sources alone.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "EnetListener.h"
#include "WebRoot.h"
#include "WebSocketListenerLimits.h"

namespace mb {

namespace beast = boost::beast;
namespace net = boost::asio;
using tcp = net::ip::tcp;

struct WebSocketHub {
  WebSocketHub(SharedRooms& s, std::string b, std::uint16_t p, const std::string& folder, int maxPerAddress)
      : shared(s), bind(std::move(b)), port(p), webRootFolder(folder), root(folder), addresses(maxPerAddress) {}

  SharedRooms& shared;
  std::string bind;
  std::uint16_t port;
  std::string webRootFolder;  // as given
  WebRoot root;
  // Before the I/O context: connections its handlers still hold give their places back here
  // when it goes.
  AddressCounts addresses;
  std::atomic<int> connections{0};  // HTTP connections not (yet) upgraded
  std::atomic<int> peers{0};        // WebSocket connections
  net::io_context io{1};
  tcp::acceptor acceptor{io};
  net::steady_timer retry{io};
  RefusalLog refusals{io, shared.Log};
  std::thread thread;
  bool stopping = false;  // on the listener's thread

  template <class Work>
  void Locked(Work&& work) {
    shared.Locked(std::forward<Work>(work));
  }

  void Accept();
};

inline std::string_view View(beast::string_view text) { return {text.data(), text.size()}; }

inline std::string RemoteName(const tcp::socket& socket) {
  beast::error_code ec;
  const tcp::endpoint remote = socket.remote_endpoint(ec);
  return ec ? std::string("?") : remote.address().to_string() + ":" + std::to_string(remote.port());
}

// Counts one open TCP connection for as long as it lives.
class Counted {
 public:
  explicit Counted(std::atomic<int>& count) : count_(count) { count_.fetch_add(1); }
  ~Counted() { count_.fetch_sub(1); }
  Counted(const Counted&) = delete;
  Counted& operator=(const Counted&) = delete;

 private:
  std::atomic<int>& count_;
};

}  // namespace mb
