#pragma once
// What keeps one address from taking the whole web port: the open TCP connections of every
// remote address counted against a cap, and refused connections logged as a count at most
// once a second, so that a flood of them cannot flood the log as well.

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/steady_timer.hpp>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "ServerLog.h"

namespace mb {

class AddressCounts;

// One TCP connection's place in its address's count, given back when it goes. It moves with
// the connection from the page session to the WebSocket peer.
class AddressSlot {
 public:
  AddressSlot(AddressCounts& counts, boost::asio::ip::address address) : counts_(&counts), address_(address) {}
  ~AddressSlot();
  AddressSlot(AddressSlot&& other) noexcept : counts_(other.counts_), address_(other.address_) {
    other.counts_ = nullptr;
  }
  AddressSlot& operator=(AddressSlot&&) = delete;
  AddressSlot(const AddressSlot&) = delete;
  AddressSlot& operator=(const AddressSlot&) = delete;

 private:
  AddressCounts* counts_;
  boost::asio::ip::address address_;
};

// Connections are counted on the listener's thread, but a peer may be let go on whichever
// thread drops its last reference, so the count keeps a lock of its own.
class AddressCounts {
 public:
  // maxPerAddress 0: no cap.
  explicit AddressCounts(int maxPerAddress) : max_(maxPerAddress) {}
  // A place for one more connection from the address, or none when it holds its cap already.
  // An IPv4 address written as IPv6 counts as itself; the addresses of one IPv6 /64 count as
  // one.
  std::optional<AddressSlot> Take(boost::asio::ip::address address);
  int Max() const { return max_; }

 private:
  friend class AddressSlot;
  void Give(const boost::asio::ip::address& address);

  int max_;
  std::mutex mutex_;
  std::map<boost::asio::ip::address, int> open_;
};

// Why the web port turned a connection away before reading from it.
enum class WebTurnAway : std::uint8_t { FromAddress, AllConnections };

// Counts refusals and writes them out as one line a second at most: the first refusal after a
// quiet second at once, then what came during each second after it. Used on the listener's
// thread only.
class RefusalLog {
 public:
  RefusalLog(boost::asio::io_context& io, ServerLog& log) : log_(log), timer_(io) {}
  void Refused(WebTurnAway why, const std::string& peer);
  // Writes what is still counted; no more lines follow.
  void Stop();

 private:
  void Write();
  void Arm();

  ServerLog& log_;
  boost::asio::steady_timer timer_;
  bool armed_ = false;
  bool stopped_ = false;
  std::uint64_t fromAddress_ = 0;
  std::uint64_t allConnections_ = 0;
  std::string lastPeer_;
};

}  // namespace mb
