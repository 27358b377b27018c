#pragma once
// The directory of a service of several room servers, kept in Redis: each instance's
// heartbeat, the claim on every room name, every instance's room records for the lobbies'
// lists, and the shared quick-match queue. It runs on a thread of its own and talks to the
// room logic only through a DirectoryChannel; when Redis is unreachable it answers as a lone
// server would, and registers everything again once Redis is back.

#include <atomic>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "DirectoryChannel.h"
#include "RedisDirectoryRecords.h"
#include "RedisLink.h"
#include "ServerLog.h"
#include "ServerMetrics.h"

namespace mb {

struct DirectorySettings {
  std::string Host = "127.0.0.1";
  std::uint16_t Port = 6379;
  std::string InstanceId;
  std::string PublicAddress;  // host:port that clients of other instances are sent to
  int BeatMs = 1000;
  int ExpiryMs = 3000;
  // Room claims are renewed every ClaimBeats beats and last three times as long: lookups and
  // claims check the holder's heartbeat, so the claims only need to outlive their renewal.
  int ClaimBeats = 20;
  int PollMs = 100;      // how often waiting quick-match tickets are checked
  int TimeoutMs = 500;   // per connect and per command
  int RetryMs = 500;     // between connects while Redis is unreachable
  // The service's shared key: records are signed with it and read only when they verify.
  // Empty: every record is trusted as it is.
  std::string Key;
};

// The most rooms of other instances a server takes into its lobbies' lists, all together: the
// client's list holds no more, and a directory full of records must not flood the lobbies.
inline constexpr std::size_t kMaxRemoteRooms = 2000;

class RedisDirectory {
 public:
  RedisDirectory(DirectorySettings settings, DirectoryChannel& channel, ServerLog& log, ServerMetrics& metrics);
  ~RedisDirectory();
  RedisDirectory(const RedisDirectory&) = delete;
  RedisDirectory& operator=(const RedisDirectory&) = delete;

  void Start();
  void Stop();

 private:
  struct Waiting {
    std::uint64_t Session = 0;
    std::string Version;
  };

  // How long a claim lasts in Redis, in milliseconds: three renewal periods.
  std::int64_t ClaimTtlMs() const { return 3LL * settings_.ClaimBeats * settings_.BeatMs; }
  std::string RedisAddress() const { return settings_.Host + ":" + std::to_string(settings_.Port); }

  void Run();
  void Connect(std::int64_t nowMs);
  void GoDown();
  void WarnOnce();
  void Do(const DirectoryJob& job);
  void DoOffline(const DirectoryJob& job);
  void Claim(const DirectoryJob& job);
  void Lookup(const DirectoryJob& job);
  void Search(std::uint64_t session, const std::string& ticket, const std::string& version);
  void Beat();
  void Snapshot();
  void Poll();
  // False when another live instance holds the name; ageWins lets an existing room take it
  // from a younger one.
  bool Publish(const RoomRecord& room, bool ageWins);
  RoomRecord& Keep(const RoomRecord& room);  // ours from now on, stamped when new
  void Lose(const std::string& field);
  void RegisterAll();
  // Reads a value through the signer; a value that does not verify is counted and dropped.
  bool Verified(RecordKind kind, std::initializer_list<std::string_view> where, std::string_view value,
                std::string_view& payload);
  std::vector<std::string> Args(std::initializer_list<std::string> rest) const;

  DirectorySettings settings_;
  DirectoryChannel& channel_;
  ServerLog& log_;
  ServerMetrics& metrics_;
  RedisLink link_;
  DirectorySigner signer_;
  bool up_ = false;
  bool warned_ = false;
  std::int64_t nextConnectMs_ = 0;
  std::int64_t nextBeatMs_ = 0;
  std::int64_t nextPollMs_ = 0;
  int beats_ = 0;
  std::map<std::string, RoomRecord> rooms_;    // ours, by field
  std::set<std::string> lost_;                 // ours until their rooms close: not published again
  std::map<std::string, Waiting> waiting_;     // our tickets in the shared queue
  std::map<std::string, RoomRecord> remote_;   // other instances' listed rooms, by field
  std::size_t refused_ = 0;                    // records the last snapshot dropped unverified
  bool capped_ = false;                        // the last snapshot had more than kMaxRemoteRooms
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace mb
