/*
 * Builds each log line from an event and its fields and writes it whole to one stream. A LogLine
 * starts with timestamp, level and event, grows with Field calls and hands the finished line to
 * ServerLog in its destructor, so nothing is written before that. A null log marks a line below
 * the threshold, and every step then does nothing.
 */
#include "ServerLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace mb {
namespace {

const char* LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warn: return "warn";
    case LogLevel::Error: return "error";
  }
  return "info";
}

std::string Timestamp() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder keeps only the part below a second, since gmtime_r works on whole seconds:
  // 1234567 ms gives 567, printed as .567Z.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
  return buffer;
}

}  // namespace

bool ParseLogLevel(std::string_view text, LogLevel& level) {
  for (LogLevel candidate : {LogLevel::Debug, LogLevel::Info, LogLevel::Warn, LogLevel::Error}) {
    if (text == LevelName(candidate)) {
      level = candidate;
      return true;
    }
  }
  return false;
}

bool ParseLogFormat(std::string_view text, LogFormat& format) {
  if (text == "text") {
    format = LogFormat::Text;
  } else if (text == "json") {
    format = LogFormat::Json;
  } else {
    return false;
  }
  return true;
}

std::string LogValue(std::string_view value) {
  bool plain = !value.empty();
  for (char c : value) {
    // Where char is signed, a byte such as 0xC3 would be negative, count as below 0x20 and force
    // quotes on every UTF-8 name.
    const auto u = static_cast<unsigned char>(c);
    // A space only forces the quotes, while control characters are also escaped below: the value
    // a, space, quote, newline comes out as "a \"\x0a".
    if (u <= 0x20 || u == 0x7F || c == '"' || c == '=' || c == '\\') {
      plain = false;
      break;
    }
  }
  if (plain) {
    return std::string(value);
  }
  std::string out = "\"";
  for (char c : value) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      out += hex;
    } else {
      out += c;
    }
  }
  out += '"';
  return out;
}

LogLine::LogLine(ServerLog* log, LogLevel level, std::string_view event) : log_(log) {
  if (!log_) return;
  if (log_->Format() == LogFormat::Json) {
    json_ = std::make_unique<nlohmann::ordered_json>(
        nlohmann::ordered_json{{"ts", Timestamp()}, {"level", LevelName(level)}, {"event", event}});
  } else {
    text_ << "ts=" << Timestamp() << " level=" << LevelName(level) << " event=" << event;
  }
}

LogLine::~LogLine() {
  if (!log_) return;
  if (json_) {
    // Names chosen by clients need not be UTF-8; a stray byte becomes U+FFFD instead of
    // losing the line.
    log_->WriteLine(json_->dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
  } else {
    log_->WriteLine(text_.str());
  }
}

LogLine& LogLine::Field(std::string_view key, std::string_view value) {
  if (!log_) return *this;
  if (json_) {
    (*json_)[std::string(key)] = std::string(value);
  } else {
    text_ << ' ' << key << '=' << LogValue(value);
  }
  return *this;
}

void ServerLog::WriteLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::fprintf(out_, "%s\n", line.c_str());
  // Flushed line by line, still under the lock, so the latest lines are out even if the process
  // dies right after.
  std::fflush(out_);
}

}  // namespace mb
