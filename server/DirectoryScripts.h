#pragma once
// The directory's keys in Redis and the Lua scripts that change them atomically. Every script
// takes the key prefix as its first argument. docs/directory.md describes them.

#include <string>

namespace mb {
namespace directory {

inline constexpr const char* kPrefix = "mb:";

// A room's field in its instance's hash and the tail of its claim key: the version's length
// keeps "a:b" + "c" apart from "a" + "b:c".
inline std::string RoomField(const std::string& version, const std::string& name) {
  return std::to_string(version.size()) + ":" + version + ":" + name;
}
inline std::string TicketKey(const std::string& ticket) { return std::string(kPrefix) + "ticket:" + ticket; }

// ARGV: prefix, id, instance record, ttl ms, room claim ttl ms (0: leave the claims), waiting
// tickets... Returns {0} when the instance was not registered (first beat, or Redis lost its
// data): everything must be registered again. Else {1, fields...}: the fields of this
// instance's rooms whose claim another live instance holds now (an older room of that name, after
// Redis was away).
inline constexpr const char* kBeat = R"lua(
local p, id, ttl = ARGV[1], ARGV[2], ARGV[4]
if not redis.call('SET', p .. 'instance:' .. id, ARGV[3], 'PX', ttl, 'XX') then
  redis.call('SET', p .. 'instance:' .. id, ARGV[3], 'PX', ttl)
  redis.call('SADD', p .. 'instances', id)
  return {0}
end
redis.call('PEXPIRE', p .. 'rooms:' .. id, ttl)
local out = {1}
for _, field in ipairs(redis.call('HKEYS', p .. 'rooms:' .. id)) do
  local claim = redis.call('GET', p .. 'room:' .. field)
  local owner = claim and string.match(claim, '^%S+')
  if owner and owner ~= id and redis.call('EXISTS', p .. 'instance:' .. owner) == 1 then
    table.insert(out, field)
  elseif ARGV[5] ~= '0' then
    redis.call('PEXPIRE', p .. 'room:' .. field, ARGV[5])
  end
end
for i = 6, #ARGV do redis.call('PEXPIRE', p .. 'ticket:' .. ARGV[i], ttl) end
return out
)lua";

// ARGV: prefix, id. Returns id, instance record, rooms hash (flat) for every other live
// instance, and forgets instances whose heartbeat has expired.
inline constexpr const char* kSnapshot = R"lua(
local p, out = ARGV[1], {}
for _, other in ipairs(redis.call('SMEMBERS', p .. 'instances')) do
  local address = redis.call('GET', p .. 'instance:' .. other)
  if not address then
    redis.call('SREM', p .. 'instances', other)
  elseif other ~= ARGV[2] then
    table.insert(out, other)
    table.insert(out, address)
    table.insert(out, redis.call('HGETALL', p .. 'rooms:' .. other))
  end
end
return out
)lua";

// ARGV: prefix, id, field, record, ttl ms, claim ttl ms, created ms, age wins ('1' or '0').
// Claims the room's name for this instance unless a live instance holds it, and publishes its
// record. Returns 1 when this instance holds it. A claim ("<id> <created ms>") outlives a dead
// holder for a while, but counts only while the holder's heartbeat lives. A room that already
// exists (published again, or registered again after Redis was away) takes the name from a
// live holder whose room is younger, ties going to the smaller id; a new room never does.
inline constexpr const char* kClaim = R"lua(
local p = ARGV[1]
local claim = redis.call('GET', p .. 'room:' .. ARGV[3])
if claim then
  local owner, created = string.match(claim, '^(%S+) (%d+)$')
  owner = owner or claim
  if owner ~= ARGV[2] and redis.call('EXISTS', p .. 'instance:' .. owner) == 1 then
    if ARGV[8] ~= '1' or not created then return 0 end
    local mine, theirs = tonumber(ARGV[7]), tonumber(created)
    if mine > theirs or (mine == theirs and ARGV[2] > owner) then return 0 end
  end
end
redis.call('SET', p .. 'room:' .. ARGV[3], ARGV[2] .. ' ' .. ARGV[7], 'PX', ARGV[6])
redis.call('HSET', p .. 'rooms:' .. ARGV[2], ARGV[3], ARGV[4])
redis.call('PEXPIRE', p .. 'rooms:' .. ARGV[2], ARGV[5])
return 1
)lua";

// ARGV: prefix, id, field.
inline constexpr const char* kRelease = R"lua(
local claim = redis.call('GET', ARGV[1] .. 'room:' .. ARGV[3])
if claim and string.match(claim, '^%S+') == ARGV[2] then redis.call('DEL', ARGV[1] .. 'room:' .. ARGV[3]) end
redis.call('HDEL', ARGV[1] .. 'rooms:' .. ARGV[2], ARGV[3])
return 1
)lua";

// ARGV: prefix, field. Returns {owner, instance record} of the live instance holding the room,
// or nil.
inline constexpr const char* kLookup = R"lua(
local claim = redis.call('GET', ARGV[1] .. 'room:' .. ARGV[2])
if not claim then return false end
local owner = string.match(claim, '^%S+')
if not owner then return false end
local address = redis.call('GET', ARGV[1] .. 'instance:' .. owner)
if not address then return false end
return {owner, address}
)lua";

// ARGV: prefix, version, ticket, ttl ms. Claims the oldest waiting ticket of the version's
// queue and returns it, or queues this ticket and returns nil. Stale entries are dropped.
inline constexpr const char* kSearch = R"lua(
local p, queue = ARGV[1], ARGV[1] .. 'quick:' .. ARGV[2]
while true do
  local other = redis.call('RPOP', queue)
  if not other then break end
  if other ~= ARGV[3] and redis.call('GET', p .. 'ticket:' .. other) == 'waiting' then
    redis.call('SET', p .. 'ticket:' .. other, 'claimed', 'PX', ARGV[4])
    return other
  end
end
redis.call('SET', p .. 'ticket:' .. ARGV[3], 'waiting', 'PX', ARGV[4])
redis.call('LPUSH', queue, ARGV[3])
return false
)lua";

// ARGV: prefix, version, ticket, ttl ms. A claimed ticket whose pair fell through waits again,
// first in line.
inline constexpr const char* kRequeue = R"lua(
if redis.call('SET', ARGV[1] .. 'ticket:' .. ARGV[3], 'waiting', 'PX', ARGV[4], 'XX') then
  redis.call('RPUSH', ARGV[1] .. 'quick:' .. ARGV[2], ARGV[3])
end
return 1
)lua";

// ARGV: prefix, version, ticket.
inline constexpr const char* kCancel = R"lua(
redis.call('DEL', ARGV[1] .. 'ticket:' .. ARGV[3])
redis.call('LREM', ARGV[1] .. 'quick:' .. ARGV[2], 0, ARGV[3])
return 1
)lua";

}  // namespace directory
}  // namespace mb
