/*
 * Fetches a page with civetweb's client and turns its text into figures by name. A test first
 * takes the port from the server's log with MetricsPort, then passes it to Get, and hands the body
 * to Figures. No state is kept between calls.
 */
#include "MetricsPage.h"

#include <civetweb.h>

#include <regex>
#include <sstream>

namespace mb {
namespace testing {

Page Get(std::uint16_t port, const std::string& method, const std::string& path) {
  mg_init_library(0);
  char error[256] = "";
  const std::string request = method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
  Page page;
  // When no connection or answer comes, the page keeps Status 0, which no expected status matches.
  if (mg_connection* c = mg_download("127.0.0.1", port, 0, error, sizeof error, "%s", request.c_str())) {
    const mg_response_info* info = mg_get_response_info(c);
    page.Status = info->status_code;
    for (int i = 0; i < info->num_headers; ++i) {
      if (std::string(info->http_headers[i].name) == "Content-Type") page.ContentType = info->http_headers[i].value;
    }
    char buffer[4096];
    for (int n; (n = mg_read(c, buffer, sizeof buffer)) > 0;) page.Body.append(buffer, static_cast<std::size_t>(n));
    mg_close_connection(c);
  }
  mg_exit_library();
  return page;
}

std::map<std::string, double> Figures(const std::string& body) {
  std::map<std::string, double> figures;
  std::istringstream lines(body);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    // Splitting at the last space keeps the labels in the name: x{reason="a b"} 1 gives
    // x{reason="a b"} and 1.
    const auto space = line.rfind(' ');
    figures[line.substr(0, space)] = std::stod(line.substr(space + 1));
  }
  return figures;
}

std::uint16_t MetricsPort(const std::string& log) {
  std::smatch m;
  if (!std::regex_search(log, m, std::regex("event=metrics_listening address=127\\.0\\.0\\.1:(\\d+)"))) return 0;
  return static_cast<std::uint16_t>(std::stoi(m[1]));
}

}  // namespace testing
}  // namespace mb
