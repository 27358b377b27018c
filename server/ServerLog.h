#pragma once
// One line per happening, as key=value pairs after a timestamp and level, so logs can be read
// by people and by tools alike. Values that could break the line (names chosen by clients)
// are quoted and escaped. For log collectors the same fields can go out as one JSON object a
// line instead.

#include <cstdint>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace mb {

enum class LogLevel { Debug = 0, Info = 1, Warn = 2, Error = 3 };

bool ParseLogLevel(std::string_view text, LogLevel& level);

enum class LogFormat { Text, Json };

bool ParseLogFormat(std::string_view text, LogFormat& format);

class ServerLog;

// Collects fields and writes the line when it goes out of scope.
class LogLine {
 public:
  LogLine(ServerLog* log, LogLevel level, std::string_view event);
  ~LogLine();
  LogLine(const LogLine&) = delete;
  LogLine& operator=(const LogLine&) = delete;

  LogLine& Field(std::string_view key, std::string_view value);
  LogLine& Field(std::string_view key, const std::string& value) { return Field(key, std::string_view(value)); }
  LogLine& Field(std::string_view key, const char* value) { return Field(key, std::string_view(value)); }
  template <class Number>
  LogLine& Field(std::string_view key, Number value) {
    if (!log_) return *this;
    if (json_) {
      (*json_)[std::string(key)] = value;
    } else {
      text_ << ' ' << key << '=' << +value;
    }
    return *this;
  }

 private:
  ServerLog* log_;
  std::ostringstream text_;
  // Set in the JSON format; fields keep the order they were given in.
  std::unique_ptr<nlohmann::ordered_json> json_;
};

class ServerLog {
 public:
  explicit ServerLog(LogLevel level = LogLevel::Info, std::FILE* out = stderr) : level_(level), out_(out) {}
  void SetLevel(LogLevel level) { level_ = level; }
  // Set before the first line is written; lines under way keep the format they began with.
  void SetFormat(LogFormat format) { format_ = format; }
  LogFormat Format() const { return format_; }
  bool Enabled(LogLevel level) const { return level >= level_; }

  LogLine Debug(std::string_view event) { return LogLine(Enabled(LogLevel::Debug) ? this : nullptr, LogLevel::Debug, event); }
  LogLine Info(std::string_view event) { return LogLine(Enabled(LogLevel::Info) ? this : nullptr, LogLevel::Info, event); }
  LogLine Warn(std::string_view event) { return LogLine(Enabled(LogLevel::Warn) ? this : nullptr, LogLevel::Warn, event); }
  LogLine Error(std::string_view event) { return LogLine(Enabled(LogLevel::Error) ? this : nullptr, LogLevel::Error, event); }

  void WriteLine(const std::string& line);

 private:
  LogLevel level_;
  LogFormat format_ = LogFormat::Text;
  std::FILE* out_;
  std::mutex mutex_;
};

// Quotes and escapes a value when it holds anything but plain printable characters.
std::string LogValue(std::string_view value);

}  // namespace mb
