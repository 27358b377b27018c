#pragma once
// A loopback UDP relay between one client and the server that loses, delays, duplicates and
// so reorders datagrams, driven by a seeded generator so a failure can be replayed.

#include <netinet/in.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <vector>

namespace mb {
namespace testing {

struct Impairment {
  double Loss = 0.1;
  double Duplication = 0.05;
  int MaxDelayMs = 15;  // each datagram waits MinDelayMs..MaxDelayMs, so later ones overtake
  int MinDelayMs = 0;
};

class UdpProxy {
 public:
  UdpProxy(std::uint16_t serverPort, Impairment impairment, std::uint32_t seed);
  ~UdpProxy();
  UdpProxy(const UdpProxy&) = delete;
  UdpProxy& operator=(const UdpProxy&) = delete;

  std::uint16_t Port() const { return port_; }
  // Moves whatever arrived and sends whatever is due; never waits.
  void Pump();

  int Dropped = 0;
  int Duplicated = 0;
  int Forwarded = 0;

 private:
  struct Datagram {
    std::chrono::steady_clock::time_point Due;
    bool ToServer;
    std::vector<std::uint8_t> Bytes;
  };
  void Schedule(bool toServer, const std::uint8_t* data, std::size_t size);

  Impairment impairment_;
  std::mt19937 random_;
  int clientSide_ = -1;
  int serverSide_ = -1;
  std::uint16_t port_ = 0;
  sockaddr_in client_{};
  bool haveClient_ = false;
  std::vector<Datagram> queue_;
};

}  // namespace testing
}  // namespace mb
