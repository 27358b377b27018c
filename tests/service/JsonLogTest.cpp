// --log-format json: one JSON object a line with the text format's fields, so a log collector
// reads it without a parser of its own; names chosen by clients can neither break a line nor
// forge a field.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ServerLog.h"
#include "TestClient.h"
#include "TestServer.h"

namespace mb {
namespace testing {
namespace {

// The lines a log wrote into a temporary file.
std::vector<std::string> LinesOf(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::vector<std::string> lines;
  std::string line;
  for (int c; (c = std::fgetc(file)) != EOF;) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  EXPECT_TRUE(line.empty()) << "the last line is not finished: " << line;
  return lines;
}

struct NameCase {
  const char* Name;
  std::string Raw;
  std::string Logged;  // as the JSON string reads back
};

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.Name; }

class JsonLogName : public ::testing::TestWithParam<NameCase> {};

TEST_P(JsonLogName, StaysInsideItsField) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ServerLog log(LogLevel::Info, file);
    log.SetFormat(LogFormat::Json);
    log.Info("welcomed").Field("session", std::uint64_t{7}).Field("nickname", GetParam().Raw).Field("lobby", "main");
  }
  const auto lines = LinesOf(file);
  std::fclose(file);
  ASSERT_EQ(lines.size(), 1u) << "one happening, one line";
  const auto line = nlohmann::ordered_json::parse(lines[0]);
  ASSERT_TRUE(line.is_object());
  std::vector<std::string> keys;
  for (const auto& [key, value] : line.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"ts", "level", "event", "session", "nickname", "lobby"}));
  EXPECT_EQ(line["level"], "info");
  EXPECT_EQ(line["event"], "welcomed");
  EXPECT_EQ(line["session"], 7) << "numbers stay numbers";
  EXPECT_EQ(line["nickname"], GetParam().Logged);
  EXPECT_EQ(line["lobby"], "main");
}

INSTANTIATE_TEST_SUITE_P(
    Names, JsonLogName,
    ::testing::Values(NameCase{"Plain", "Anna", "Anna"}, NameCase{"Empty", "", ""},
                      NameCase{"ForgedLine", "evil\n{\"level\":\"error\"}", "evil\n{\"level\":\"error\"}"},
                      NameCase{"ForgedField", "x\",\"level\":\"error", "x\",\"level\":\"error"},
                      NameCase{"BackslashAndControls", std::string("a\\b\t\r\x01\x7f", 8), std::string("a\\b\t\r\x01\x7f", 8)},
                      NameCase{"NulByte", std::string("a\0b", 3), std::string("a\0b", 3)},
                      NameCase{"Umlauts", "J\xc3\xbcrgen", "J\xc3\xbcrgen"},
                      // Not UTF-8: the stray bytes become U+FFFD and the line survives.
                      NameCase{"BrokenUtf8", "a\xff\xc3", "a\xef\xbf\xbd\xef\xbf\xbd"}),
    [](const auto& c) { return std::string(c.param.Name); });

TEST(JsonLog, BelowTheLevelNothingIsWritten) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    ServerLog log(LogLevel::Warn, file);
    log.SetFormat(LogFormat::Json);
    log.Info("welcomed").Field("nickname", "Anna");
    log.Warn("service_failed").Field("host", 2);
  }
  const auto lines = LinesOf(file);
  std::fclose(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["event"], "service_failed");
}

// The real server, told by flag, writes nothing but JSON objects, from its first line to its
// last, with a hostile nickname among them.
TEST(JsonLog, EveryLineOfARealServerIsAnObject) {
  const std::string hostile = "Eve\n{\"ts\":\"0\",\"level\":\"error\",\"event\":\"forged\"}";
  std::string log;
  {
    TestServer server({"--log-format", "json", "--threads", "1"});
    ASSERT_TRUE(server.Running());
    TestClient eve(server.Port(), hostile);
    ASSERT_TRUE(ConnectAll({&eve}));
    ASSERT_TRUE(eve->CreateRoom("json room", RoomOptions{}));
    ASSERT_TRUE(Pump({&eve}, [&] { return eve->InRoom(); }));
    server.Stop();
    log = server.Log();
  }
  std::istringstream lines(log);
  int welcomed = 0;
  std::vector<std::string> events;
  for (std::string line; std::getline(lines, line);) {
    nlohmann::json object;
    ASSERT_NO_THROW(object = nlohmann::json::parse(line)) << line;
    ASSERT_TRUE(object.is_object()) << line;
    ASSERT_TRUE(object.contains("ts") && object.contains("level") && object.contains("event")) << line;
    events.push_back(object["event"]);
    if (object["event"] == "welcomed") {
      ++welcomed;
      EXPECT_EQ(object["nickname"], hostile);
    }
  }
  EXPECT_EQ(welcomed, 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "forged"), 0);
  EXPECT_EQ(events.front(), "listening");
  EXPECT_EQ(events.back(), "stopped");
  EXPECT_EQ(std::count(events.begin(), events.end(), "room_created"), 1);
}

}  // namespace
}  // namespace testing
}  // namespace mb
