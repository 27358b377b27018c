#pragma once
// One blocking connection to Redis through hiredis, for the directory thread alone. Every
// call has a timeout; a failed link is dropped and reported, never retried here.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct redisContext;
struct redisReply;

namespace mb {

struct RedisReplyFree {
  void operator()(redisReply* reply) const;
};
using RedisReply = std::unique_ptr<redisReply, RedisReplyFree>;

class RedisLink {
 public:
  RedisLink(std::string host, std::uint16_t port, int timeoutMs);
  ~RedisLink();
  RedisLink(const RedisLink&) = delete;
  RedisLink& operator=(const RedisLink&) = delete;

  bool Connect();
  bool Connected() const { return context_ != nullptr; }
  void Drop();
  // One command; null when the link failed (it is dropped then). An error reply is a reply.
  RedisReply Run(const std::vector<std::string>& args);
  // Runs a Lua script by its text: EVAL script 0 args...
  RedisReply Eval(const char* script, const std::vector<std::string>& args);
  const std::string& LastError() const { return lastError_; }

 private:
  std::string host_;
  std::uint16_t port_;
  int timeoutMs_;
  redisContext* context_ = nullptr;
  std::string lastError_;
};

// Reading replies: a string (or status) reply's text, an integer, an array's items.
bool ReplyIsError(const redisReply* reply);
bool ReplyIsNil(const redisReply* reply);
std::string ReplyText(const redisReply* reply);
long long ReplyInteger(const redisReply* reply);
std::size_t ReplyItems(const redisReply* reply);
const redisReply* ReplyItem(const redisReply* reply, std::size_t index);

}  // namespace mb
