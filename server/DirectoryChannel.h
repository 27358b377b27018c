#pragma once
// What the room logic and the directory thread tell each other. The room logic posts jobs
// under its own lock and never waits for the directory; the directory thread answers with
// results that the room logic picks up on its next tick.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace mb {

// One room as the directory keeps it.
struct RoomRecord {
  std::string Version;
  std::string Name;
  std::string LobbyName;
  std::uint8_t LobbyType = 0;
  int Players = 0;
  int MaxPlayers = 0;
  bool Open = true;
  bool Visible = true;
  std::string Address;  // the holding instance's public address (rooms of other instances)
  // When the room was made (wall clock, ms since 1970), stamped by the directory: when two
  // instances made rooms of one name while Redis was away, the older one keeps the name.
  std::int64_t CreatedMs = 0;
};

struct DirectoryJob {
  enum class Kind {
    Claim,     // take Room's name for this instance, or learn that it is taken
    Update,    // this instance holds Room: publish its counts and flags
    Release,   // this instance gave Room up
    Lookup,    // who holds the room named Room.Name?
    Search,    // put Ticket into the quick-match queue of Room.Version, or pair it
    Announce,  // tell the waiting Peer ticket that its pair is in Room.Name here
    Requeue,   // the Peer ticket claimed for a pair goes back into the queue
    Cancel,    // Ticket leaves the quick-match queue
  };
  Kind What = Kind::Update;
  std::uint64_t Session = 0;
  RoomRecord Room;
  std::string Ticket;
  std::string Peer;
};

struct DirectoryResult {
  enum class Kind {
    Claimed,      // Session may create Room here
    Taken,        // Room's name is held elsewhere
    Located,      // Room lives at Room.Address
    NotFound,     // nobody holds Room
    Paired,       // Session's search claimed the waiting Peer ticket
    Queued,       // Session waits in the shared queue
    SearchLocal,  // the directory is unreachable: pair Session on this instance
    Matched,      // Session, waiting here, was paired into Room at Room.Address
    Rooms,        // Changed rooms of other instances, and Gone ones (Version and Name only)
    Health,       // the directory became reachable (Up) or not
    Lost,         // an older room of another instance holds Room's name: this one must close
  };
  Kind What = Kind::Health;
  std::uint64_t Session = 0;
  RoomRecord Room;
  std::string Peer;
  std::vector<RoomRecord> Changed;
  std::vector<RoomRecord> Gone;
  bool Up = false;
};

class DirectoryChannel {
 public:
  // Room logic side.
  void Post(DirectoryJob job) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
  }
  void TakeResults(std::vector<DirectoryResult>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.swap(results_);
    results_.clear();
  }

  // Directory side: waits up to waitMs for jobs.
  template <class Duration>
  void TakeJobs(std::vector<DirectoryJob>& out, Duration wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (jobs_.empty()) wake_.wait_for(lock, wait);
    out.swap(jobs_);
    jobs_.clear();
  }
  void Answer(DirectoryResult result) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_.push_back(std::move(result));
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<DirectoryJob> jobs_;
  std::vector<DirectoryResult> results_;
};

}  // namespace mb
