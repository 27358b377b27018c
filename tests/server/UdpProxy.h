#pragma once
// A loopback UDP relay between one client and the server that loses, delays, duplicates and
// so reorders datagrams, driven by a seeded generator so a failure can be replayed. It is
// pumped by its caller, or relays on a thread of its own so that its delays hold however long
// the caller's frames take.

#include <netinet/in.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <thread>
#include <vector>

namespace mb {
namespace testing {

struct Impairment {
  double Loss = 0.1;
  double Duplication = 0.05;
  int MaxDelayMs = 15;  // each datagram waits MinDelayMs..MaxDelayMs, so later ones overtake
  int MinDelayMs = 0;
  // Datagrams lost in a row in one direction, at most (0: no bound). ENet doubles a reliable
  // command's resend interval at every loss and gives the link up once one command has gone
  // unacknowledged for the peer timeout, so a long enough run of losses ends any link; a bound
  // keeps a test about delivery from turning into one about ENet's give-up rule.
  int MaxLossRun = 0;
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
  // From now on a thread of the proxy pumps it, waking for each datagram and each due time;
  // Pump is not called any more then.
  void RelayOnThread();

  // While set, every datagram either way is lost: a network that has gone away.
  std::atomic<bool> Blackhole = false;

  std::atomic<int> Dropped = 0;
  std::atomic<int> Duplicated = 0;
  std::atomic<int> Forwarded = 0;

 private:
  struct Datagram {
    std::chrono::steady_clock::time_point Due;
    bool ToServer;
    std::vector<std::uint8_t> Bytes;
  };
  void Schedule(bool toServer, const std::uint8_t* data, std::size_t size);
  bool Lose(bool toServer);
  void Relay();

  Impairment impairment_;
  std::mt19937 random_;
  int clientSide_ = -1;
  int serverSide_ = -1;
  std::uint16_t port_ = 0;
  sockaddr_in client_{};
  bool haveClient_ = false;
  std::vector<Datagram> queue_;
  int lossRun_[2] = {0, 0};  // to the client, to the server
  std::atomic<bool> stop_ = false;
  std::thread relay_;
};

}  // namespace testing
}  // namespace mb
