#pragma once
// Plain TCP to the server on 127.0.0.1 for tests that must write bytes no well-behaved client
// would: hand-made HTTP requests, broken WebSocket frames, sockets that say nothing. A link
// may go out from another loopback address (Linux routes all of 127.0.0.0/8 to lo), to stand
// for a second machine.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace mb {
namespace testing {

class Loopback {
 public:
  explicit Loopback(std::uint16_t port, const char* from = nullptr) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (from && fd_ >= 0) {
      sockaddr_in local{};
      local.sin_family = AF_INET;
      if (inet_pton(AF_INET, from, &local.sin_addr) != 1 ||
          bind(fd_, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        return;
      }
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = fd_ >= 0 && connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~Loopback() {
    if (fd_ >= 0) close(fd_);
  }
  Loopback(const Loopback&) = delete;
  Loopback& operator=(const Loopback&) = delete;

  bool Connected() const { return connected_; }
  bool Write(const std::string& bytes) {
    return send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
  }
  // Reads until the text appears, the server closes, or about five seconds pass (a guard
  // against a hang; no test measures it). Received holds everything so far.
  bool ReadUntil(const std::string& text) { return Read([&] { return Received.find(text) != std::string::npos; }); }
  // Reads until the server closes the connection; true when it did.
  bool ReadUntilClosed(std::chrono::milliseconds guard = std::chrono::seconds(5)) {
    Read([] { return false; }, guard);
    return closed_;
  }

  // Reads what has arrived without waiting; true once the server has closed the connection.
  bool ClosedByServer() {
    pollfd p{fd_, POLLIN, 0};
    while (!closed_ && poll(&p, 1, 0) > 0) Take();
    return closed_;
  }

  std::string Received;

 private:
  void Take() {
    char buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    if (n <= 0) {
      closed_ = true;
    } else {
      Received.append(buffer, static_cast<std::size_t>(n));
    }
  }

  template <class Done>
  bool Read(Done done, std::chrono::milliseconds guard = std::chrono::seconds(5)) {
    const auto deadline = std::chrono::steady_clock::now() + guard;
    while (!done() && !closed_ && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, 50) > 0) Take();
    }
    return done();
  }

  int fd_;
  bool connected_ = false;
  bool closed_ = false;
};

// The response's status code, or 0 when none came.
inline int StatusOf(const std::string& response) {
  if (response.compare(0, 9, "HTTP/1.1 ") != 0 || response.size() < 12) return 0;
  return std::stoi(response.substr(9, 3));
}

// A header's value in a response, or empty.
inline std::string HeaderOf(const std::string& response, const std::string& name) {
  const auto at = response.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  const auto from = at + name.size() + 4;
  return response.substr(from, response.find("\r\n", from) - from);
}

// The body after the header block.
inline std::string BodyOf(const std::string& response) {
  const auto at = response.find("\r\n\r\n");
  return at == std::string::npos ? std::string() : response.substr(at + 4);
}

}  // namespace testing
}  // namespace mb
