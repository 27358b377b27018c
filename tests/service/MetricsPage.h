#pragma once
// Reading a real server's metrics endpoint over HTTP: a page, and its figures by name.

#include <cstdint>
#include <map>
#include <string>

namespace mb {
namespace testing {

struct Page {
  int Status = 0;
  std::string ContentType;
  std::string Body;
};

Page Get(std::uint16_t port, const std::string& method, const std::string& path);
// "name{labels} value" lines; the comments are left to the parser test.
std::map<std::string, double> Figures(const std::string& body);
// The metrics port a server logged at start (it was given 127.0.0.1:0), or 0.
std::uint16_t MetricsPort(const std::string& log);

}  // namespace testing
}  // namespace mb
