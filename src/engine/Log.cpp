/*
 * Passes each message to standard error, when enabled, and then to the subscribers in the order
 * they joined.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace mb {

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

int Logger::Subscribe(Subscriber subscriber) {
  // nextId_ only grows, so Unsubscribe does not free an id for reuse.
  subscribers_.push_back({nextId_, std::move(subscriber)});
  return nextId_++;
}

void Logger::Unsubscribe(int id) {
  std::erase_if(subscribers_, [id](const Entry& e) { return e.Id == id; });
}

void Logger::Write(LogType type, std::string_view message) {
  // The copy supplies the terminating NUL that %s needs, which a string_view does not promise.
  const std::string line(message);
  if (toStandardError_) {
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(type), line.c_str());
  }
  // A subscriber may unsubscribe while being called; iterate over a copy.
  const auto current = subscribers_;
  for (const Entry& e : current) {
    e.Callback(type, line);
  }
}

}  // namespace mb
