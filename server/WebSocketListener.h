#pragma once
// The room server's WebSocket listener: clients that carry the room protocol over WebSocket
// (one binary message per message, at "/ws") join the same room logic as the ENet hosts, and
// the same port serves a folder of static files over HTTP (GET and HEAD). One thread of its
// own, asynchronous; the room logic's limits, rate limits and strikes apply as they are.

#include <cstdint>
#include <memory>
#include <string>

namespace mb {

struct SharedRooms;
struct WebSocketHub;

class WebSocketListener {
 public:
  // bind: the address to listen on; webRoot: the folder to serve, or empty for none.
  WebSocketListener(SharedRooms& shared, std::string bind, std::uint16_t port, const std::string& webRoot);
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
