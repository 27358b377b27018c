/*
 * Counts open connections per address and thins out the log of refused ones. Take books a place
 * under a normalised address and hands back a slot, whose destructor returns that place through
 * Give. RefusalLog adds up refusals and lets a one-second timer decide when the sums are written
 * and reset.
 */
#include "WebSocketListenerLimits.h"

#include <chrono>

namespace mb {
namespace {

constexpr auto kRefusalLogPeriod = std::chrono::seconds(1);

// What one machine holds: an IPv4 address, however it is written, or an IPv6 /64, which a
// single host is commonly given whole and may draw addresses from at will.
boost::asio::ip::address Holder(const boost::asio::ip::address& address) {
  if (!address.is_v6()) return address;
  const boost::asio::ip::address_v6 v6 = address.to_v6();
  if (v6.is_v4_mapped()) return boost::asio::ip::make_address_v4(boost::asio::ip::v4_mapped, v6);
  boost::asio::ip::address_v6::bytes_type bytes = v6.to_bytes();
  // Bytes 8 to 15 are the low 64 bits; with them zeroed, all addresses of one /64 share a map key.
  for (std::size_t i = 8; i < bytes.size(); ++i) bytes[i] = 0;
  return boost::asio::ip::address_v6(bytes);
}

}  // namespace

AddressSlot::~AddressSlot() {
  // A moved-from slot has a null counts_, so a place is given back once however often the slot
  // moved.
  if (counts_) counts_->Give(address_);
}

std::optional<AddressSlot> AddressCounts::Take(boost::asio::ip::address address) {
  // The slot keeps this normalised form, so Give looks up the same key that was counted here.
  address = Holder(address);
  std::lock_guard<std::mutex> lock(mutex_);
  int& open = open_[address];
  if (max_ > 0 && open >= max_) return std::nullopt;
  ++open;
  return std::optional<AddressSlot>(std::in_place, *this, address);
}

void AddressCounts::Give(const boost::asio::ip::address& address) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = open_.find(address);
  if (it != open_.end() && --it->second <= 0) open_.erase(it);
}

void RefusalLog::Refused(WebTurnAway why, const std::string& peer) {
  if (stopped_) return;
  ++(why == WebTurnAway::FromAddress ? fromAddress_ : allConnections_);
  lastPeer_ = peer;
  // Refusals at 0, 0.2 and 0.5 s give a line with count 1 at once and one with count 2 at 1 s.
  if (armed_) return;
  Write();
  Arm();
}

void RefusalLog::Arm() {
  armed_ = true;
  timer_.expires_after(kRefusalLogPeriod);
  timer_.async_wait([this](boost::system::error_code ec) {
    if (ec || stopped_) return;
    armed_ = false;
    if (fromAddress_ + allConnections_ == 0) return;  // a quiet second: the next refusal is written at once
    Write();
    Arm();
  });
}

void RefusalLog::Write() {
  const std::uint64_t count = fromAddress_ + allConnections_;
  if (count == 0) return;
  LogLine line = log_.Info("refused");
  line.Field("count", count);
  if (fromAddress_ > 0) line.Field("too_many_from_address", fromAddress_);
  if (allConnections_ > 0) line.Field("too_many_connections", allConnections_);
  line.Field("last_peer", lastPeer_);
  fromAddress_ = allConnections_ = 0;
}

void RefusalLog::Stop() {
  if (stopped_) return;
  Write();
  stopped_ = true;
  timer_.cancel();
}

}  // namespace mb
