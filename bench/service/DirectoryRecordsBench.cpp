// What reading the other instances' rooms costs the directory thread once a snapshot (about a
// second): 2000 room records (the most a server relays) read and parsed, signed with the
// service's key and verified, against the same records unsigned and only parsed.
// Run by hand: ./marbleton_bench_directory_records --benchmark_repetitions=5

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "DirectoryScripts.h"
#include "RedisDirectory.h"
#include "RedisDirectoryRecords.h"

namespace {

struct Stored {
  std::string field;
  std::string value;
};

std::vector<Stored> Records(const mb::DirectorySigner& signer) {
  std::vector<Stored> records;
  for (std::size_t i = 0; i < mb::kMaxRemoteRooms; ++i) {
    mb::RoomRecord room;
    room.Version = "MBT-1";
    room.Name = std::to_string(100000 + i);
    room.LobbyName = "FriendsGame";
    room.Players = 1;
    room.MaxPlayers = 2;
    room.CreatedMs = 1767500000000 + static_cast<std::int64_t>(i);
    const std::string field = mb::directory::RoomField(room.Version, room.Name);
    records.push_back({field, signer.Sign(mb::RecordKind::Room, {"0123456789abcdef", field}, mb::EncodeRoomRecord(room))});
  }
  return records;
}

void ReadAll(benchmark::State& state, const mb::DirectorySigner& signer) {
  const std::vector<Stored> records = Records(signer);
  for (auto _ : state) {
    std::size_t read = 0;
    for (const Stored& r : records) {
      std::string_view text;
      mb::RoomRecord room;
      if (signer.Open(mb::RecordKind::Room, {"0123456789abcdef", r.field}, r.value, text) &&
          mb::DecodeRoomRecord(r.field, text, room)) {
        ++read;
      }
    }
    if (read != records.size()) state.SkipWithError("a record did not read back");
    benchmark::DoNotOptimize(read);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * records.size()));
}

void BM_SnapshotOf2000RoomsSigned(benchmark::State& state) {
  ReadAll(state, mb::DirectorySigner("a key the servers of the service share"));
}
void BM_SnapshotOf2000RoomsUnsigned(benchmark::State& state) { ReadAll(state, mb::DirectorySigner()); }

BENCHMARK(BM_SnapshotOf2000RoomsSigned)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SnapshotOf2000RoomsUnsigned)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
