#pragma once
// The room server's WebSocket listener: clients that carry the room protocol over WebSocket
// (one binary message per message, at "/ws") join the same room logic as the ENet hosts, and
// the same port serves a folder of static files over HTTP (GET and HEAD). One thread of its
// own, asynchronous; the room logic's limits, rate limits and strikes apply as they are. One
// remote address holds only so many connections, and a request's headers have a deadline,
// so that idle or trickling sockets from one place cannot lock everyone else out.

#include <cstdint>
#include <memory>
#include <string>

namespace mb {

struct SharedRooms;
struct WebSocketHub;

// Enough for a household or a classroom behind one router; a lone address holds no more.
constexpr int kDefaultMaxPerAddress = 16;

class WebSocketListener {
 public:
  // bind: the address to listen on; webRoot: the folder to serve, or empty for none;
  // maxPerAddress: TCP connections one remote address may hold open at once (0: no cap).
  WebSocketListener(SharedRooms& shared, std::string bind, std::uint16_t port, const std::string& webRoot,
                    int maxPerAddress = kDefaultMaxPerAddress);
  ~WebSocketListener();
  WebSocketListener(const WebSocketListener&) = delete;
  WebSocketListener& operator=(const WebSocketListener&) = delete;

  // Binds; false (and logged) when it cannot.
  bool Start();
  std::uint16_t Port() const;
  // Serves on its own thread until Stop.
  void RunInBackground();
  // Stops accepting, lets the closes the room logic sent go out (a second at most), ends the
  // thread.
  void Stop();

 private:
  std::unique_ptr<WebSocketHub> hub_;
};

}  // namespace mb
