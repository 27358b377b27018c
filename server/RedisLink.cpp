/*
 * Carries Redis commands over one hiredis connection and hands the replies back as owned pointers,
 * with helpers that turn them into plain values. Connect must succeed before Run or Eval can
 * return a reply; after a transport failure they return null until the caller connects again. The
 * helpers accept null, so a failed command reads as nil, empty or zero.
 */
#include "RedisLink.h"

#include <hiredis/hiredis.h>
#include <sys/time.h>

namespace mb {

void RedisReplyFree::operator()(redisReply* reply) const { freeReplyObject(reply); }

RedisLink::RedisLink(std::string host, std::uint16_t port, int timeoutMs)
    : host_(std::move(host)), port_(port), timeoutMs_(timeoutMs) {}

RedisLink::~RedisLink() { Drop(); }

bool RedisLink::Connect() {
  Drop();
  // timeval takes seconds and microseconds: 500 ms becomes 0 s and 500000 us, 1500 ms becomes 1 s
  // and 500000 us.
  const timeval timeout{timeoutMs_ / 1000, (timeoutMs_ % 1000) * 1000};
  redisContext* context = redisConnectWithTimeout(host_.c_str(), port_, timeout);
  if (!context || context->err) {
    lastError_ = context ? context->errstr : "out of memory";
    if (context) redisFree(context);
    return false;
  }
  // Commands wait no longer than a connect does: a stalled Redis must not stall the directory.
  redisSetTimeout(context, timeout);
  context_ = context;
  return true;
}

void RedisLink::Drop() {
  if (context_) redisFree(context_);
  context_ = nullptr;
}

RedisReply RedisLink::Run(const std::vector<std::string>& args) {
  if (!context_) return nullptr;
  std::vector<const char*> argv;
  // Explicit lengths let an argument hold spaces or zero bytes; the pointers borrow from args,
  // which outlives the blocking call.
  std::vector<std::size_t> lengths;
  argv.reserve(args.size());
  lengths.reserve(args.size());
  for (const auto& a : args) {
    argv.push_back(a.data());
    lengths.push_back(a.size());
  }
  auto* reply = static_cast<redisReply*>(
      redisCommandArgv(context_, static_cast<int>(argv.size()), argv.data(), lengths.data()));
  if (!reply) {
    // The text lives inside the context, so it is copied before Drop frees it.
    lastError_ = context_->errstr;
    Drop();
    return nullptr;
  }
  return RedisReply(reply);
}

RedisReply RedisLink::Eval(const char* script, const std::vector<std::string>& args) {
  std::vector<std::string> command{"EVAL", script, "0"};
  command.insert(command.end(), args.begin(), args.end());
  return Run(command);
}

bool ReplyIsError(const redisReply* reply) { return reply && reply->type == REDIS_REPLY_ERROR; }
bool ReplyIsNil(const redisReply* reply) { return !reply || reply->type == REDIS_REPLY_NIL; }

std::string ReplyText(const redisReply* reply) {
  if (!reply) return {};
  if (reply->type == REDIS_REPLY_STRING || reply->type == REDIS_REPLY_STATUS || reply->type == REDIS_REPLY_ERROR) {
    return std::string(reply->str, reply->len);
  }
  return {};
}

long long ReplyInteger(const redisReply* reply) {
  return reply && reply->type == REDIS_REPLY_INTEGER ? reply->integer : 0;
}

std::size_t ReplyItems(const redisReply* reply) {
  return reply && reply->type == REDIS_REPLY_ARRAY ? reply->elements : 0;
}

// The item still belongs to the outer reply: it must not be freed or outlive it.
const redisReply* ReplyItem(const redisReply* reply, std::size_t index) {
  return index < ReplyItems(reply) ? reply->element[index] : nullptr;
}

}  // namespace mb
