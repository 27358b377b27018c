#include "HostThread.h"

#include <sys/epoll.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

#include "ServerClock.h"

namespace mb {
namespace {

// How late ENet's resends, the hello deadline and batched room lists can be: a host that sent
// messages lately is serviced at least this often.
constexpr std::int64_t kSweepMs = 10;
// A host that sent none for a while has only pings and timeouts to run, which take seconds:
// it is serviced this often, so that thousands of idle users cost little.
constexpr std::int64_t kQuietSweepMs = 100;
constexpr std::int64_t kQuietAfterMs = 1000;
constexpr std::int64_t kTickMs = 10;

}  // namespace

// Events name a host by its index, times two, plus one for its wake descriptor.
HostThread::HostThread(SharedRooms& shared, int index, std::vector<EnetListener*> hosts)
    : shared_(shared), index_(index), hosts_(std::move(hosts)), readable_(hosts_.size(), 0),
      signalled_(hosts_.size(), 0),
      epoll_(epoll_create1(EPOLL_CLOEXEC)) {
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    epoll_event socket{EPOLLIN, {}};
    socket.data.u64 = 2 * i;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, hosts_[i]->Socket(), &socket);
    epoll_event wake{EPOLLIN, {}};
    wake.data.u64 = 2 * i + 1;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, hosts_[i]->WakeDescriptor(), &wake);
  }
}

HostThread::~HostThread() {
  if (epoll_ >= 0) close(epoll_);
}

void HostThread::Pass(bool ticks) {
  const std::int64_t now = NowMs();
  const bool sweep = now >= nextSweepMs_;
  const bool quietSweep = now >= nextQuietSweepMs_;
  if (sweep) nextSweepMs_ = now + kSweepMs;
  if (quietSweep) nextQuietSweepMs_ = now + kQuietSweepMs;
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    EnetListener& host = *hosts_[i];
    const bool due = quietSweep || (sweep && host.SentSince(now - kQuietAfterMs));
    if (due) host.ShrinkToPeers();
    if (due || readable_[i] || host.HasEvents()) host.Serve();
    readable_[i] = 0;
  }
  if (ticks && now >= nextTickMs_) {
    shared_.Locked([&](RoomServer& rooms) { rooms.Tick(now); });
    nextTickMs_ = now + kTickMs;
  }
  bool busy = false;
  for (EnetListener* host : hosts_) busy = host->Finish() || busy;
  if (busy) return;
  std::int64_t until = nextSweepMs_;
  if (ticks) until = std::min(until, nextTickMs_);
  Wait(static_cast<int>(std::clamp<std::int64_t>(until - NowMs(), 0, kSweepMs)));
}

// Sleeps until a socket holds data, a ring was pushed to, or the timeout; a ring that was
// pushed to while the thread got ready to sleep keeps it awake.
void HostThread::Wait(int timeoutMs) {
  bool pushed = false;
  for (EnetListener* host : hosts_) pushed = !host->PrepareToSleep() || pushed;
  epoll_event events[64];
  const int n = epoll_wait(epoll_, events, 64, pushed ? 0 : timeoutMs);
  for (int e = 0; e < n; ++e) {
    const std::size_t i = events[e].data.u64 / 2;
    (events[e].data.u64 % 2 == 0 ? readable_ : signalled_)[i] = 1;
  }
  for (std::size_t i = 0; i < hosts_.size(); ++i) {
    hosts_[i]->Woken(signalled_[i] != 0);
    signalled_[i] = 0;
  }
}

bool HostThread::AnyPeerLeft() const {
  return std::any_of(hosts_.begin(), hosts_.end(), [](const EnetListener* h) { return h->AnyPeerLeft(); });
}

void HostThread::Run(const std::atomic<bool>& stop, bool ticks) {
  EnetListener::EnterThread(index_);
  while (!stop.load(std::memory_order_relaxed)) Pass(ticks);
  // Goodbye: the ticking thread closes every session; each thread sends its hosts' closes and
  // gives them a moment to be acknowledged; stragglers are dropped with the hosts.
  shared_.Stopping.store(true);
  if (ticks) {
    std::lock_guard<RoomLock> lock(shared_.Lock);
    shared_.Log.Info("shutting_down").Field("sessions", shared_.Rooms.SessionCount());
    shared_.Rooms.CloseAll(wire::DisconnectReason::ServerShutdown);
    shared_.ClosedAll.store(true);
  }
  std::int64_t deadline = NowMs() + 1000;
  while (!shared_.ClosedAll.load() && NowMs() < deadline) Pass(false);
  deadline = NowMs() + 500;
  while (AnyPeerLeft() && NowMs() < deadline) Pass(false);
  for (const EnetListener* host : hosts_) host->LogStopped();
  EnetListener::EnterThread(-1);
}

}  // namespace mb
