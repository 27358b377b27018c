#pragma once
// The browser's link to the room server: one WebSocket (emscripten's WebSocket API) carrying one
// binary message per message of the wire protocol. The browser runs its callbacks between
// frames; they are queued here and handed on in order by Poll, as the ENet link does.
// Only the browser build has the socket; elsewhere Connect fails, and the address and close-code
// rules are tested natively.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "net/ClientTransport.h"

namespace mb {

class BrowserSocketTransport : public IClientTransport {
 public:
  // path is the address's path on the server, "/" and up.
  explicit BrowserSocketTransport(std::string path = "/");
  ~BrowserSocketTransport() override;
  BrowserSocketTransport(const BrowserSocketTransport&) = delete;
  BrowserSocketTransport& operator=(const BrowserSocketTransport&) = delete;

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) override;
  void Disconnect() override;
  bool Send(const std::uint8_t* data, std::size_t size) override;
  void Poll(ITransportHandler& handler) override;
  void Flush() override {}
  LinkStats Link() const override { return {}; }

  // The address Connect opens: ws://host:port/path?v=<connectData>, the version hash carried
  // in the query as ENet carries it in the connect's data word.
  static std::string Address(const std::string& host, std::uint16_t port, const std::string& path, std::uint32_t connectData);
  // The server's disconnect word from a close code: codes 4000 + reason carry one.
  static std::uint32_t ReasonOfCloseCode(unsigned short code);

  // What the browser's callbacks queue for Poll.
  struct Event {
    enum class Kind { Opened, Message, Closed } kind = Kind::Message;
    std::vector<std::uint8_t> bytes;
    std::uint32_t reason = 0;
  };
  void Queue(Event event) { events_.push_back(std::move(event)); }

 private:
  void Close();

  std::string path_;
  int socket_ = 0;  // 0: none
  bool connected_ = false;
  bool closing_ = false;
  std::deque<Event> events_;
};

}  // namespace mb
