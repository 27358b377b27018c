#pragma once
// The metrics endpoint: an embedded HTTP server (civetweb) on its own threads that answers
// GET /metrics with the room server's figures. It reads the figures' atomics only, so a scrape
// never waits for the room logic's lock.

#include <cstdint>

#include "MetricsAddress.h"
#include "ServerLog.h"
#include "ServerMetrics.h"

struct mg_context;
struct mg_connection;

namespace mb {

class MetricsEndpoint {
 public:
  MetricsEndpoint(const ServerMetrics& metrics, ServerLog& log);
  ~MetricsEndpoint();
  MetricsEndpoint(const MetricsEndpoint&) = delete;
  MetricsEndpoint& operator=(const MetricsEndpoint&) = delete;

  // Listens on address; false (and logged) when it cannot. Port 0 takes a free port.
  bool Start(const MetricsAddress& address);
  std::uint16_t Port() const { return port_; }

 private:
  static int Serve(mg_connection* connection, void* self);
  static int LogMessage(const mg_connection* connection, const char* message);

  const ServerMetrics& metrics_;
  ServerLog& log_;
  mg_context* context_ = nullptr;
  std::uint16_t port_ = 0;
};

}  // namespace mb
