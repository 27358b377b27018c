/*
 * Carries UDP datagrams between one client and the server over two loopback sockets, one facing
 * each side. Pump reads what has arrived and passes it to Schedule, which drops it or queues one
 * or two copies with a random due time; Pump then sends the copies that are due. The queue, the
 * generator and the client's address have no lock, so only one thread may pump: the caller's, or
 * the relay thread once it is started.
 */
#include "UdpProxy.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace mb {
namespace testing {
namespace {

// Port 0 lets the system pick a free port, which getsockname reports in bound. Pump's read loops
// end only because the socket is non-blocking.
int LoopbackSocket(sockaddr_in& bound) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  fcntl(fd, F_SETFL, O_NONBLOCK);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof bound;
  getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
  return fd;
}

}  // namespace

UdpProxy::UdpProxy(std::uint16_t serverPort, Impairment impairment, std::uint32_t seed)
    : impairment_(impairment), random_(seed) {
  sockaddr_in bound{};
  clientSide_ = LoopbackSocket(bound);
  // Read now, since the next call overwrites bound.
  port_ = ntohs(bound.sin_port);
  serverSide_ = LoopbackSocket(bound);
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  server.sin_port = htons(serverPort);
  connect(serverSide_, reinterpret_cast<sockaddr*>(&server), sizeof server);
}

UdpProxy::~UdpProxy() {
  stop_ = true;
  // The relay thread polls both sockets, so it must end before they are closed.
  if (relay_.joinable()) relay_.join();
  close(clientSide_);
  close(serverSide_);
}

bool UdpProxy::Lose(bool toServer) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  int& run = lossRun_[toServer ? 1 : 0];
  // The draw comes first, so a capped run still uses up one random number. With MaxLossRun 2, two
  // losses bring run to 2, the third datagram passes and run returns to 0.
  const bool lost = chance(random_) < impairment_.Loss && (impairment_.MaxLossRun == 0 || run < impairment_.MaxLossRun);
  run = lost ? run + 1 : 0;
  return lost;
}

void UdpProxy::Schedule(bool toServer, const std::uint8_t* data, std::size_t size) {
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  std::uniform_int_distribution<int> delay(impairment_.MinDelayMs, impairment_.MaxDelayMs);
  if (Blackhole || Lose(toServer)) {
    ++Dropped;
    return;
  }
  const int copies = chance(random_) < impairment_.Duplication ? 2 : 1;
  Duplicated += copies - 1;
  for (int i = 0; i < copies; ++i) {
    queue_.push_back({std::chrono::steady_clock::now() + std::chrono::milliseconds(delay(random_)), toServer,
                      std::vector<std::uint8_t>(data, data + size)});
  }
}

void UdpProxy::Pump() {
  std::uint8_t buffer[65536];
  while (true) {
    sockaddr_in from{};
    socklen_t length = sizeof from;
    const ssize_t n = recvfrom(clientSide_, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
    if (n < 0) break;
    client_ = from;
    haveClient_ = true;
    Schedule(true, buffer, static_cast<std::size_t>(n));
  }
  while (true) {
    const ssize_t n = recv(serverSide_, buffer, sizeof buffer, 0);
    if (n < 0) break;
    Schedule(false, buffer, static_cast<std::size_t>(n));
  }
  const auto now = std::chrono::steady_clock::now();
  std::vector<Datagram> later;
  // Due datagrams leave in queue order, not by due time, so one overtakes another only when a Pump
  // falls between their due times.
  for (Datagram& d : queue_) {
    if (d.Due > now) {
      later.push_back(std::move(d));
      continue;
    }
    ++Forwarded;
    if (d.ToServer) {
      send(serverSide_, d.Bytes.data(), d.Bytes.size(), 0);
    } else if (haveClient_) {
      sendto(clientSide_, d.Bytes.data(), d.Bytes.size(), 0, reinterpret_cast<sockaddr*>(&client_), sizeof client_);
    }
  }
  queue_.swap(later);
}

void UdpProxy::RelayOnThread() {
  relay_ = std::thread([this] { Relay(); });
}

void UdpProxy::Relay() {
  while (!stop_) {
    Pump();
    auto wait = std::chrono::milliseconds(10);  // bounds how long a stop waits
    const auto now = std::chrono::steady_clock::now();
    for (const Datagram& d : queue_) {
      // The cast truncates: 2.7 ms left polls for 2 ms, and under 1 ms polls for 0. Overdue
      // entries go negative and are raised to 0 below, as poll would wait forever on a negative
      // timeout.
      wait = std::min(wait, std::chrono::duration_cast<std::chrono::milliseconds>(d.Due - now));
    }
    pollfd fds[2] = {{clientSide_, POLLIN, 0}, {serverSide_, POLLIN, 0}};
    poll(fds, 2, static_cast<int>(std::max<std::int64_t>(wait.count(), 0)));
  }
}

}  // namespace testing
}  // namespace mb
