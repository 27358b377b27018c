#pragma once
// The program log. Every line has one of five kinds; subscribers (the on-screen console, tests)
// see every line, and by default each line also goes to standard error.

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace mb {

enum class LogType { Log, Warning, Error, Assert, Exception };

const char* LogTypeName(LogType type);

class Logger {
 public:
  using Subscriber = std::function<void(LogType, const std::string&)>;

  int Subscribe(Subscriber subscriber);
  void Unsubscribe(int id);

  // Standard error is the sink when nobody turns it off (tests and tools keep it quiet).
  void SetStandardErrorSink(bool on) { toStandardError_ = on; }

  void Write(LogType type, std::string_view message);
  void Info(std::string_view message) { Write(LogType::Log, message); }
  void Warning(std::string_view message) { Write(LogType::Warning, message); }
  void Error(std::string_view message) { Write(LogType::Error, message); }

  // Concatenates any streamable values: Log().Error("SetObjectType: Unkown ID: ", 7).
  template <class... Parts>
  static std::string Text(const Parts&... parts) {
    std::ostringstream out;
    (out << ... << parts);
    return out.str();
  }

 private:
  struct Entry {
    int Id;
    Subscriber Callback;
  };
  std::vector<Entry> subscribers_;
  int nextId_ = 1;
  bool toStandardError_ = true;
};

}  // namespace mb
