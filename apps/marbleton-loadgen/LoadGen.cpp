/*
 * Generates relay traffic from many clients and measures its one-way latency. Run deals client
 * pairs out to Worker threads, which connect, pair up in rooms and report ready. It then sets the
 * measuring window, releases them with Go, ends them with Stop and merges their samples after
 * joining. Each call carries its send time, which the receiving peer turns into a latency; in the
 * closed and forward modes that arrival also triggers the next call. ForwardServer is the bare
 * counterpart that passes packets between two connections for the forward mode.
 */
#include "LoadGen.h"

#include <enet/enet.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "Affinity.h"
#include "net/EnetClientTransport.h"
#include "net/EnetLibrary.h"
#include "net/Messages.h"
#include "net/RoomClient.h"

namespace mb {
namespace load {
namespace {

// Clients without traffic still need ENet's timers run (resends, pings) now and then; a match's
// players are silent for seconds, and sweeping ten thousand of them often would make the
// generator lag behind its own schedule.
constexpr std::int64_t kSweepUs = 5000;
constexpr std::int64_t kMatchSweepUs = 20000;

// The steady clock does not jump when the wall time is set. Sender and receiver are in one
// process, so their readings can be subtracted directly.
std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// What the worker threads share with the thread that runs them.
struct Shared {
  // Counts workers, not clients; Run waits until it equals the number of threads.
  std::atomic<int> Ready{0};
  std::atomic<int> Connected{0};
  std::atomic<int> Failed{0};
  std::atomic<bool> Go{false};
  std::atomic<bool> Stop{false};
  std::atomic<std::int64_t> RateNotices{0};
  std::atomic<std::int64_t> RateClosed{0};
  std::atomic<std::uint32_t> ServerRate{0};
  // With both ends at the maximum, no send time falls inside the window until Run sets the real
  // bounds.
  std::atomic<std::int64_t> MeasureFromUs{INT64_MAX};
  std::atomic<std::int64_t> MeasureToUs{INT64_MAX};
};

// One thread's share of the clients, run as that thread's function. Its results are plain fields,
// because Run reads them only after joining the thread.
class Worker {
 public:
  Worker(const Options& options, Shared& shared, std::vector<int> pairs) : o_(options), shared_(shared), pairs_(std::move(pairs)) {}

  void operator()() {
    if (!o_.Cpus.empty()) PinThisThread(o_.Cpus);
    // The epoll set must exist before Connect, since Service adds each client's socket to it.
    epoll_ = epoll_create1(0);
    Connect();
    if (o_.LoadMode != Mode::Forward) Pair();
    // Ready is raised even if some clients failed, so Run is not held up by them. The loop after
    // it keeps the connections serviced until every other worker is ready too.
    shared_.Ready.fetch_add(1);
    while (!shared_.Go.load()) Step(5, true);
    Drive();
    // Leave properly, so a following run on the same server starts from an empty one.
    for (auto& p : peers_) {
      if (p->Client) p->Client->Disconnect();
      if (p->RawLink) p->RawLink->Disconnect();
    }
    // Disconnecting takes an exchange with the server, so the clients are serviced until all are
    // gone, for at most five seconds.
    WaitFor([&] {
      return std::all_of(peers_.begin(), peers_.end(), [](auto& p) {
        return p->RawLink ? p->RawGone : p->Client->State() == ClientState::Disconnected;
      });
    }, 5);
    close(epoll_);
  }

  std::vector<std::int32_t> Latencies;
  std::int64_t Sent = 0;
  std::int64_t Received = 0;

 private:
  // One client and the receiver of its callbacks. Either Client or RawLink is set, by mode, and
  // Link points to the transport in use without owning it. The listener registration and epoll
  // both keep the Peer's address, so a Peer must not move; peers_ therefore holds pointers.
  struct Peer : IMultiplayerListener, ITransportHandler {
    Worker* Owner = nullptr;
    std::unique_ptr<RoomClient> Client;
    EnetClientTransport* Link = nullptr;
    std::unique_ptr<EnetClientTransport> RawLink;  // forward mode
    bool RawConnected = false;
    bool RawGone = false;
    bool Creator = false;
    int Pair = 0;
    int PartnerActor = 0;
    bool Registered = false;
    std::int64_t NextSendUs = 0;
    // What the server's rate limit still allows; a closed loop waits for it instead of
    // losing calls to it.
    double Tokens = 0;
    // Zero means that Allowed has not run for this client yet, and makes it start with a full
    // bucket.
    std::int64_t RefilledUs = 0;
    // Calls held back by the rate limit, which PayDebts sends later in the closed loop.
    int Owed = 0;

    void OnRemoteCall(const RemoteCall& call) override { Owner->OnCall(*this, call); }
    void OnOperationFailed(std::uint8_t, NetError code, const std::string&) override {
      if (code == NetError::RateLimited) Owner->shared_.RateNotices.fetch_add(1);
    }
    void OnDisconnected(DisconnectCause cause) override {
      if (cause == DisconnectCause::RateLimited) Owner->shared_.RateClosed.fetch_add(1);
    }
    void OnTransportConnected() override { RawConnected = true; }
    void OnTransportMessage(const std::uint8_t* data, std::size_t size) override { Owner->OnForwarded(*this, data, size); }
    void OnTransportDisconnected(std::uint32_t, bool) override { RawGone = true; }
  };

  void Service(Peer& p) {
    if (p.RawLink) {
      p.RawLink->Poll(p);
      p.RawLink->Flush();
    } else {
      p.Client->Service();
    }
    // The socket is added once, at the first service that finds it open. Until then only the
    // sweeps over all peers reach this client.
    if (!p.Registered && p.Link->NativeSocket() >= 0) {
      epoll_event ev{};
      ev.events = EPOLLIN;
      ev.data.ptr = &p;
      epoll_ctl(epoll_, EPOLL_CTL_ADD, static_cast<int>(p.Link->NativeSocket()), &ev);
      p.Registered = true;
    }
  }

  // Services the clients whose sockets have data, and all of them now and then for ENet's
  // timers (acknowledgements, resends, pings).
  void Step(int timeoutMs, bool all) { StepUs(std::int64_t{timeoutMs} * 1000, all); }

  // Takes microseconds because the open loop sleeps for less than a millisecond. The timeout is
  // split for timespec: 1500000 becomes 1 s and 500000000 ns.
  void StepUs(std::int64_t timeoutUs, bool all) {
    epoll_event events[256];
    const timespec timeout{static_cast<time_t>(timeoutUs / 1000000), static_cast<long>(timeoutUs % 1000000) * 1000};
    // At most 256 sockets are handled per call. Registration is level-triggered, so the others are
    // still reported next time. On an error n is -1 and the loop is skipped.
    const int n = epoll_pwait2(epoll_, events, 256, &timeout, nullptr);
    for (int i = 0; i < n; ++i) Service(*static_cast<Peer*>(events[i].data.ptr));
    const std::int64_t now = NowUs();
    if (all || now - lastSweepUs_ > (o_.LoadMode == Mode::Match ? kMatchSweepUs : kSweepUs)) {
      lastSweepUs_ = now;
      for (auto& p : peers_) Service(*p);
    }
  }

  // Services all clients until done holds or the time is up. The callers here ignore the result
  // and go on with whichever clients made it.
  bool WaitFor(const std::function<bool()>& done, int seconds) {
    const std::int64_t deadline = NowUs() + std::int64_t{seconds} * 1000000;
    while (!done()) {
      if (NowUs() > deadline) return false;
      Step(1, true);
    }
    return true;
  }

  void Connect() {
    for (int pair : pairs_) {
      for (int side = 0; side < 2; ++side) {
        auto p = std::make_unique<Peer>();
        p->Owner = this;
        p->Pair = pair;
        p->Creator = side == 0;
        if (o_.LoadMode == Mode::Forward) {
          p->RawLink = std::make_unique<EnetClientTransport>();
          p->Link = p->RawLink.get();
          // The forwarder pairs the two connects that carry the same word.
          p->RawLink->Connect(o_.Host, o_.Port, ((o_.RunId & 0xFFFFu) << 16) | static_cast<std::uint32_t>(pair));
        } else {
          auto link = std::make_unique<EnetClientTransport>();
          p->Link = link.get();
          const std::size_t instances = o_.ServicePorts.size();
          // With three instances, pair 5's creator goes to index 5 % 3 = 2 and its joiner to 6 % 3
          // = 0. With one instance both use the same port.
          const std::uint16_t port =
              instances == 0 ? o_.Port : o_.ServicePorts[(static_cast<std::size_t>(pair) + (p->Creator ? 0 : 1)) % instances];
          p->Client = std::make_unique<RoomClient>(std::move(link), o_.Host, port);
          p->Client->SetListener(p.get());
          p->Client->SetNickName("load" + std::to_string(pair * 2 + side));
          p->Client->Connect(o_.Version);
        }
        peers_.push_back(std::move(p));
      }
    }
    // Settled means decided either way, so a refused client does not hold the others up for the
    // whole minute. A client still undecided after that counts as failed below.
    auto settled = [&](const Peer& p) {
      return p.RawLink ? (p.RawConnected || p.RawGone)
                       : (p.Client->IsConnectedAndReady() || p.Client->State() == ClientState::Disconnected);
    };
    WaitFor([&] { return std::all_of(peers_.begin(), peers_.end(), [&](auto& p) { return settled(*p); }); }, 60);
    for (auto& p : peers_) {
      const bool ok = p->RawLink ? p->RawConnected : p->Client->IsConnectedAndReady();
      (ok ? shared_.Connected : shared_.Failed).fetch_add(1);
    }
  }

  void NoteServerRate() {
    for (auto& p : peers_) {
      if (p->Client && p->Client->IsConnectedAndReady()) {
        shared_.ServerRate.store(p->Client->ServerMessagesPerSecond());
        return;
      }
    }
  }

  // Works in two rounds, as a room must exist before its joiner asks for it. The name is built
  // from run and pair, so both sides arrive at it without exchanging anything.
  void Pair() {
    NoteServerRate();
    auto name = [&](const Peer& p) { return "lg-" + std::to_string(o_.RunId) + "-" + std::to_string(p.Pair); };
    for (auto& p : peers_) {
      if (p->Creator && p->Client->IsConnectedAndReady()) p->Client->CreateRoom(name(*p), RoomOptions{});
    }
    WaitFor([&] {
      return std::all_of(peers_.begin(), peers_.end(), [](auto& p) { return !p->Creator || p->Client->InRoom() || !p->Client->IsConnected(); });
    }, 60);
    for (auto& p : peers_) {
      if (!p->Creator && p->Client->IsConnectedAndReady()) p->Client->JoinRoom(name(*p));
    }
    // A joiner that is back at ConnectedToMaster did not get in, so it counts as finished too.
    WaitFor([&] {
      return std::all_of(peers_.begin(), peers_.end(), [](auto& p) {
        return !p->Client->IsConnected() || (p->Client->InRoom() && p->Client->PlayerList().size() == 2) ||
               p->Client->State() == ClientState::ConnectedToMaster;
      });
    }, 60);
    // The creator enters first and the joiner second, which makes them actors 1 and 2; each
    // addresses the other's number.
    for (auto& p : peers_) p->PartnerActor = p->Creator ? 2 : 1;
  }

  // The time travels as two 32-bit halves, as the calls carry 32-bit integers: 4294967301 becomes
  // 1 and 5. The array after them only adds size.
  CallArgs Stamp(std::int64_t us) const {
    return CallArgs{static_cast<std::int32_t>(us >> 32), static_cast<std::int32_t>(us & 0xFFFFFFFF),
                    std::vector<std::int32_t>(static_cast<std::size_t>(o_.PayloadInts), 7)};
  }

  void Record(std::int64_t sentUs) {
    const std::int64_t now = NowUs();
    // A call counts only if it was due after the warm-up and arrived before the end, so both ends
    // must lie in the window. The latency is capped to fit 32 bits.
    if (sentUs >= shared_.MeasureFromUs.load(std::memory_order_relaxed) &&
        now <= shared_.MeasureToUs.load(std::memory_order_relaxed)) {
      ++Received;
      Latencies.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(now - sentUs, INT32_MAX)));
    }
  }

  // Keeps each client under the rate its server announced (with a margin for clock skew), so
  // that a server with default limits is measured, not its rate limit.
  bool Allowed(Peer& p, std::int64_t now) {
    const double rate = 0.9 * p.Client->ServerMessagesPerSecond();
    if (rate <= 0) return true;
    // Half the server's burst is used, but at least one token, or nothing could ever be sent.
    const double cap = std::max(1.0, 0.5 * p.Client->ServerMessageBurst());
    if (p.RefilledUs == 0) p.Tokens = cap;
    // With an announced rate of 100 and a burst of 50, tokens refill at 90 per second up to 25, so
    // 100 ms add 9. On the first call the time since zero is huge, but the cap bounds it.
    p.Tokens = std::min(cap, p.Tokens + static_cast<double>(now - p.RefilledUs) * rate / 1e6);
    p.RefilledUs = now;
    if (p.Tokens < 1.0) return false;
    p.Tokens -= 1.0;
    return true;
  }

  // due: when the call was meant to go, which is what its latency counts from.
  void SendCall(Peer& p, std::int64_t due) {
    if (!p.Client->InRoom()) return;
    if (!Allowed(p, NowUs())) {
      ++p.Owed;
      return;
    }
    if (p.Client->SendCall("Load", CallTarget::Actor, p.PartnerActor, Stamp(due))) ++Sent;
  }
  void SendCall(Peer& p) { SendCall(p, NowUs()); }

  // Sends what SendCall held back, as far as the tokens now reach. These calls are stamped with
  // the present time, so the wait for the rate limit is not counted as latency.
  void PayDebts() {
    const std::int64_t now = NowUs();
    for (auto& p : peers_) {
      bool sent = false;
      // Owed is tested first, because Allowed spends a token whenever it returns true.
      while (p->Owed > 0 && Allowed(*p, now)) {
        --p->Owed;
        if (p->Client->SendCall("Load", CallTarget::Actor, p->PartnerActor, Stamp(now))) ++Sent;
        sent = true;
      }
      if (sent) p->Link->Flush();
    }
  }

  // The closed loop's call, encoded and decoded as the client library does, so the yardstick's
  // clients do the same work as the relay's.
  void SendRaw(Peer& p) {
    scratch_.clear();
    // Both sides write actor 2. That does no harm here, as the forwarder passes packets to the
    // linked partner without reading them.
    wire::Encode(scratch_, wire::Call{CallTarget::Actor, 2, "Load", Stamp(NowUs())});
    if (p.RawLink->Send(scratch_.data(), scratch_.size())) ++Sent;
  }

  // A turn's traffic: mostly slot selections and pushes, now and then a line of chat.
  void SendMatchCall(Peer& p, std::int64_t due, std::mt19937& random) {
    // A move that the rate limit holds back is dropped, not owed; the next one follows at its own
    // time.
    if (!p.Client->InRoom() || !Allowed(p, NowUs())) return;
    // Of the eight values, 0 is chat, 1 to 4 select a slot and 5 to 7 push one.
    const int roll = static_cast<int>(random() % 8);
    CallArgs args = Stamp(due);
    // Keeps the two time halves, which OnCall reads from the front, and drops the filler array.
    args.resize(2);
    const char* name = roll == 0 ? "Chat" : roll < 5 ? "SelectSlot" : "PushSlot";
    if (roll == 0) {
      args.emplace_back(std::string("nice combo!"));
    } else {
      args.emplace_back(static_cast<std::int32_t>(random() % 15));
    }
    if (p.Client->SendCall(name, CallTarget::Others, 0, args)) ++Sent;
  }

  void OnCall(Peer& p, const RemoteCall& call) {
    if (call.Args.size() < 2) return;
    // Going through unsigned stops a low half with its top bit set from spreading its sign: a low
    // half of -1 is read as 0xFFFFFFFF.
    const auto hi = static_cast<std::uint32_t>(std::get<std::int32_t>(call.Args[0]));
    const auto lo = static_cast<std::uint32_t>(std::get<std::int32_t>(call.Args[1]));
    Record(static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo));
    // Each arrival sends one call back, which keeps the number in flight constant. After Stop no
    // answer is sent and the loop runs dry.
    if (o_.LoadMode == Mode::Closed && !shared_.Stop.load(std::memory_order_relaxed)) SendCall(p);
  }

  void OnForwarded(Peer& p, const std::uint8_t* data, std::size_t size) {
    wire::ByteReader in(data + 1, size - 1);
    wire::Call call;
    if (size < 1 || !wire::Decode(in, call, wire::Limits::Unbounded()) || call.Args.size() < 2) return;
    const auto hi = static_cast<std::uint32_t>(std::get<std::int32_t>(call.Args[0]));
    const auto lo = static_cast<std::uint32_t>(std::get<std::int32_t>(call.Args[1]));
    Record(static_cast<std::int64_t>((std::uint64_t{hi} << 32) | lo));
    // No mode check is needed as in OnCall, because raw links exist only in forward mode.
    if (!shared_.Stop.load(std::memory_order_relaxed)) SendRaw(p);
  }

  void Drive() {
    switch (o_.LoadMode) {
      case Mode::Closed:
      case Mode::Forward:
        for (auto& p : peers_) {
          // Both clients of a pair start Window calls, so a window of 8 keeps 16 circling between
          // them. Calls beyond the rate limit's tokens become debts.
          for (int i = 0; i < o_.Window; ++i) {
            if (p->RawLink) {
              if (p->RawConnected) SendRaw(*p);
            } else {
              SendCall(*p);
            }
          }
          Service(*p);
        }
        while (!shared_.Stop.load()) {
          // The short timeout lets the worker notice Stop, and refilled tokens, even when nothing
          // arrives.
          Step(1, false);
          if (o_.LoadMode == Mode::Closed) PayDebts();
        }
        return;
      case Mode::Open:
      case Mode::Match: {
        const bool match = o_.LoadMode == Mode::Match;
        // Rate is for all clients together: 10000 over 400 clients is 25 each per second, an
        // interval of 40000 us. The lower bounds avoid dividing by zero.
        const double perClient = o_.Rate / std::max<double>(1.0, static_cast<double>(o_.Clients));
        const auto interval = static_cast<std::int64_t>(1e6 / std::max(perClient, 1e-3));
        // Seeded with the worker's first pair, which differs between workers, so their players do
        // not move in step.
        std::mt19937 random(static_cast<std::uint32_t>(pairs_.empty() ? 0 : pairs_.front()));
        // A player thinks one to three seconds between moves.
        std::uniform_int_distribution<std::int64_t> think(1000000, 3000000);
        auto next = [&] { return match ? think(random) : interval; };
        // A random first delay spreads the clients over one interval; otherwise they would all
        // send at the same moment.
        std::uniform_int_distribution<std::int64_t> phase(0, match ? 3000000 : interval);
        const std::int64_t start = NowUs();
        for (auto& p : peers_) p->NextSendUs = start + phase(random);
        while (!shared_.Stop.load()) {
          const std::int64_t now = NowUs();
          // Limits the sleep to about a millisecond, so that Stop is seen even when the next send
          // is seconds away.
          std::int64_t nextDue = now + 1000;
          for (auto& p : peers_) {
            bool sent = false;
            // A late worker catches up on every missed call. At an interval of 40000 us, a client
            // 100000 us behind sends three, due 100000, 60000 and 20000 us ago.
            while (p->NextSendUs <= now) {
              // Stamped when due, so the generator's own lag counts against it, not for it.
              if (match) {
                SendMatchCall(*p, p->NextSendUs, random);
              } else {
                SendCall(*p, p->NextSendUs);
              }
              // Counted from the due time and not from now, so that lateness does not lower the
              // rate.
              p->NextSendUs += next();
              sent = true;
            }
            if (sent) p->Link->Flush();
            nextDue = std::min(nextDue, p->NextSendUs);
          }
          // Sleep until the next send is due or something arrives, without spinning.
          StepUs(std::max<std::int64_t>(0, nextDue - NowUs()), false);
        }
        return;
      }
      case Mode::Idle:
        while (!shared_.Stop.load()) {
          std::this_thread::sleep_for(std::chrono::milliseconds(o_.FrameMs));
          for (auto& p : peers_) Service(*p);
        }
        return;
    }
  }

  // This and shared_ refer to locals of Run, which joins the threads before they go out of scope.
  const Options& o_;
  Shared& shared_;
  std::vector<int> pairs_;
  std::vector<std::unique_ptr<Peer>> peers_;
  int epoll_ = -1;
  std::int64_t lastSweepUs_ = 0;
  wire::Bytes scratch_;
};

// Thousands of clients mean thousands of sockets.
void RaiseFileLimit() {
  rlimit limit{};
  // A process may raise its soft limit up to the hard one without special rights. If this fails,
  // the run goes on with the old limit.
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
}

// Takes the nearest sample of a list in ascending order, with q from 0 to 1. For five samples, q =
// 0.5 gives index 2 and q = 0.9 gives 4.1, so index 4.
std::int64_t Percentile(const std::vector<std::int32_t>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto index = static_cast<std::size_t>(q * static_cast<double>(sorted.size() - 1) + 0.5);
  return sorted[std::min(index, sorted.size() - 1)];
}

}  // namespace

// An unknown word returns false and leaves mode as it was.
bool ParseMode(const std::string& text, Mode& mode) {
  if (text == "closed") mode = Mode::Closed;
  else if (text == "open") mode = Mode::Open;
  else if (text == "idle") mode = Mode::Idle;
  else if (text == "forward") mode = Mode::Forward;
  else if (text == "match") mode = Mode::Match;
  else return false;
  return true;
}

std::string Report::ToText() const {
  std::ostringstream out;
  out << "clients connected " << Connected << ", failed " << Failed << "\n"
      << "sent " << Sent << ", received in window " << Received << " over " << Seconds << " s = " << PerSecond
      << " per second\n"
      << "one-way latency us (" << Samples << " samples): p50 " << P50Us << "  p90 " << P90Us << "  p99 " << P99Us
      << "  p99.9 " << P999Us << "  max " << MaxUs << "\n";
  if (ServerRate > 0) out << "paced to 90% of the server's limit of " << ServerRate << " messages/s per client\n";
  if (RateNotices > 0 || RateClosed > 0) {
    out << "the server's rate limit dropped calls (" << RateNotices << " notices) and closed " << RateClosed
        << " clients; raise --max-msg-rate on the server or lower --rate\n";
  }
  if (Received == 0) {
    out << "nothing came back: "
        << (Connected == 0 ? "no client could connect (is the server running on this port?)"
            : Failed > 0   ? "some clients could not connect"
                           : "the server relayed no call in the measured time")
        << "\n";
  }
  return out.str();
}

Report Run(const Options& given, const std::function<void()>& whenReady) {
  EnsureEnetInitialized();
  Options options = given;
  // Room names differ from run to run, so runs never collide on one server.
  options.RunId = static_cast<std::uint32_t>(std::random_device{}());
  RaiseFileLimit();
  Shared shared;
  // Clients are rounded down to whole pairs, but at least one: 401 make 200 pairs, and 1 still
  // makes two clients.
  const int pairs = std::max(1, options.Clients / 2);
  const int threads = std::max(1, std::min(options.Threads, pairs));
  std::vector<std::vector<int>> perThread(static_cast<std::size_t>(threads));
  // Pairs are dealt in turn: of 10 pairs on 4 threads, thread 1 gets 1, 5 and 9. Both clients of a
  // pair are on the same thread.
  for (int p = 0; p < pairs; ++p) perThread[static_cast<std::size_t>(p % threads)].push_back(p);
  std::vector<std::unique_ptr<Worker>> workers;
  std::vector<std::thread> running;
  for (auto& list : perThread) workers.push_back(std::make_unique<Worker>(options, shared, list));
  // std::ref runs the Worker itself and not a copy, since its results are read from it below.
  for (auto& w : workers) running.emplace_back(std::ref(*w));
  while (shared.Ready.load() < threads) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  if (whenReady) whenReady();
  const std::int64_t start = NowUs();
  const auto warmup = static_cast<std::int64_t>(options.WarmupSeconds * 1e6);
  const auto measured = static_cast<std::int64_t>(options.Seconds * 1e6);
  // The window is set before Go, so that no worker starts sending while the bounds are still at
  // their maximum.
  shared.MeasureFromUs = start + warmup;
  shared.MeasureToUs = start + warmup + measured;
  shared.Go = true;
  std::this_thread::sleep_for(std::chrono::microseconds(warmup + measured));
  shared.Stop = true;
  for (auto& t : running) t.join();

  Report report;
  report.Connected = shared.Connected.load();
  report.Failed = shared.Failed.load();
  report.RateNotices = shared.RateNotices.load();
  report.RateClosed = shared.RateClosed.load();
  report.ServerRate = options.LoadMode == Mode::Forward ? 0 : shared.ServerRate.load();
  report.Seconds = options.Seconds;
  std::vector<std::int32_t> all;
  for (auto& w : workers) {
    report.Sent += w->Sent;
    report.Received += w->Received;
    all.insert(all.end(), w->Latencies.begin(), w->Latencies.end());
  }
  // Percentile and the maximum below both rely on ascending order.
  std::sort(all.begin(), all.end());
  report.PerSecond = static_cast<double>(report.Received) / options.Seconds;
  report.Samples = all.size();
  report.P50Us = Percentile(all, 0.5);
  report.P90Us = Percentile(all, 0.9);
  report.P99Us = Percentile(all, 0.99);
  report.P999Us = Percentile(all, 0.999);
  report.MaxUs = all.empty() ? 0 : all.back();
  return report;
}

// If the host cannot be created, host_ stays null, port_ stays 0 and no thread starts; the
// destructor copes with that.
ForwardServer::ForwardServer(std::uint16_t port, int peers) {
  EnsureEnetInitialized();
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  ENetHost* host = enet_host_create(&address, static_cast<std::size_t>(peers), 1, 0, 0);
  if (!host) return;
  // The same socket and size settings as the room server, so the two compare fairly.
  host->maximumPacketSize = 16 * 1024;
  host->maximumWaitingData = 256 * 1024;
  int bytes = 4 * 1024 * 1024;
  // The FORCE option may exceed the system's limit but needs a privilege; without it the plain
  // option gets what the limit allows.
  if (setsockopt(host->socket, SOL_SOCKET, SO_RCVBUFFORCE, &bytes, sizeof bytes) != 0) {
    setsockopt(host->socket, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
  }
  if (setsockopt(host->socket, SOL_SOCKET, SO_SNDBUFFORCE, &bytes, sizeof bytes) != 0) {
    setsockopt(host->socket, SOL_SOCKET, SO_SNDBUF, &bytes, sizeof bytes);
  }
  // Read back from the socket, because port 0 lets the kernel choose.
  ENetAddress bound{};
  enet_socket_get_address(host->socket, &bound);
  port_ = bound.port;
  host_ = host;
  // Started last, as Serve reads host_ as soon as it runs.
  thread_ = std::thread([this] { Serve(); });
}

void ForwardServer::Serve() {
  auto* host = static_cast<ENetHost*>(host_);
  std::unordered_map<enet_uint32, ENetPeer*> waiting;
  ENetEvent event;
  while (host && !stop_.load()) {
    int result = enet_host_service(host, &event, 10);
    while (result > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT: {
          // event.data is the word given on connecting. The first peer with a word waits under it;
          // the second finds that entry, the two are linked through their data pointers, and the
          // word is free again.
          auto [it, first] = waiting.emplace(event.data, event.peer);
          if (!first) {
            it->second->data = event.peer;
            event.peer->data = it->second;
            waiting.erase(it);
          }
          break;
        }
        case ENET_EVENT_TYPE_RECEIVE:
          // The same packet goes on to the partner, as the relay hands a call on.
          if (event.peer->data) {
            enet_peer_send(static_cast<ENetPeer*>(event.peer->data), 0, event.packet);
          } else {
            // A received packet belongs to the receiver, so one without a partner to go to must be
            // destroyed here.
            enet_packet_destroy(event.packet);
          }
          break;
        case ENET_EVENT_TYPE_DISCONNECT:
          // The partner's link is cleared as well, or its packets would go to a slot that ENet may
          // reuse for another client.
          if (auto* partner = static_cast<ENetPeer*>(event.peer->data)) partner->data = nullptr;
          event.peer->data = nullptr;
          // A peer that leaves before its partner came is still listed, and a later connect with
          // its word would be linked to it.
          for (auto it = waiting.begin(); it != waiting.end(); ++it) {
            if (it->second == event.peer) {
              waiting.erase(it);
              break;
            }
          }
          break;
        case ENET_EVENT_TYPE_NONE:
          break;
      }
      // Takes further events without waiting. Only the first call of each round waits, up to 10
      // ms, which also bounds how long Stop goes unseen.
      result = enet_host_service(host, &event, 0);
    }
    enet_host_flush(host);
  }
}

// The thread must have ended before the host is destroyed, since Serve uses it until its loop
// exits.
ForwardServer::~ForwardServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (host_) enet_host_destroy(static_cast<ENetHost*>(host_));
}

}  // namespace load
}  // namespace mb
