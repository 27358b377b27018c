#pragma once
// The client's link to the room server over ENet: one host with one peer and one reliable,
// ordered channel. Owned and serviced by one thread.

#include <cstdint>

#include "net/ClientTransport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace mb {

struct EnetTransportSettings {
  std::size_t MaxPacketBytes = 256 * 1024;
  std::size_t MaxWaitingBytes = 1024 * 1024;
  int SocketBufferBytes = 1024 * 1024;
  std::uint32_t PingIntervalMs = 2000;
  std::uint32_t TimeoutMinimumMs = 5000;
  std::uint32_t TimeoutMaximumMs = 10000;
  // How long a goodbye waits for what was sent before it to be acknowledged; then the link
  // closes without it.
  std::uint32_t GoodbyeFlushMs = 3000;
};

class EnetClientTransport : public IClientTransport {
 public:
  explicit EnetClientTransport(EnetTransportSettings settings = {});
  ~EnetClientTransport() override;
  EnetClientTransport(const EnetClientTransport&) = delete;
  EnetClientTransport& operator=(const EnetClientTransport&) = delete;

  bool Connect(const std::string& host, std::uint16_t port, std::uint32_t connectData) override;
  void Disconnect() override;
  bool Send(const std::uint8_t* data, std::size_t size) override;
  void Poll(ITransportHandler& handler) override;
  void Flush() override;
  LinkStats Link() const override;

  // Drops the link without a word to the server, as a killed process would.
  void Abandon();
  bool AbandonNow() override {
    Abandon();
    return true;
  }
  // The UDP socket, for tools that wait on many clients at once; -1 before the first connect.
  long NativeSocket() const;

 private:
  void SampleResends();
  void BoundGoodbye(ITransportHandler& handler);

  EnetTransportSettings settings_;
  ENetHost* host_ = nullptr;
  ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool localDisconnectPending_ = false;
  bool goodbyePending_ = false;
  std::uint32_t goodbyeAskedAtMs_ = 0;
  std::uint32_t lastPacketsLost_ = 0;
  std::int64_t resent_ = 0;
};

}  // namespace mb
