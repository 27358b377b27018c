/*
 * Runs an embedded civetweb server for the metrics page. Start brings up the library and its
 * threads and registers Serve, which renders a new page for each GET or HEAD on a civetweb thread.
 * Both callbacks find their way back through a raw pointer to this object, so it must outlive the
 * context. Start is to be called once, since context_ is the one handle the destructor stops.
 */
#include "MetricsEndpoint.h"

#include <civetweb.h>

#include <cstring>
#include <string>

#include "MetricsText.h"

namespace mb {

MetricsEndpoint::MetricsEndpoint(const ServerMetrics& metrics, ServerLog& log) : metrics_(metrics), log_(log) {}

MetricsEndpoint::~MetricsEndpoint() {
  // context_ is set only after a successful Start, so a failed or absent one has nothing to undo
  // here. mg_stop waits for the server's threads, so no request is still using the members
  // afterwards.
  if (context_) {
    mg_stop(context_);
    mg_exit_library();
  }
}

bool MetricsEndpoint::Start(const MetricsAddress& address) {
  mg_init_library(0);
  const std::string listening = address.Text();
  // No document root: nothing but the handler below is ever served.
  const char* options[] = {"listening_ports", listening.c_str(), "num_threads", "2", "request_timeout_ms", "5000",
                           nullptr};
  mg_callbacks callbacks{};
  callbacks.log_message = &MetricsEndpoint::LogMessage;
  mg_init_data init{};
  init.callbacks = &callbacks;
  init.user_data = this;
  init.configuration_options = options;
  char text[256] = "";
  unsigned code = 0;
  mg_error_data error{&code, text, sizeof text};
  context_ = mg_start2(&init, &error);
  if (!context_) {
    // Undoes mg_init_library now, because the destructor skips its clean-up when context_ is null.
    mg_exit_library();
    log_.Error("metrics_bind_failed").Field("address", address.Text()).Field("why", text);
    return false;
  }
  mg_set_request_handler(context_, "/metrics$", &MetricsEndpoint::Serve, this);
  mg_server_port ports[1]{};
  // Asks civetweb for the port really bound: with port 0 in the address, the system's choice is
  // known only now.
  if (mg_get_server_ports(context_, 1, ports) == 1) port_ = static_cast<std::uint16_t>(ports[0].port);
  MetricsAddress bound = address;
  bound.Port = port_;
  log_.Info("metrics_listening").Field("address", bound.Text()).Field("port", port_);
  return true;
}

int MetricsEndpoint::Serve(mg_connection* connection, void* self) {
  const auto& endpoint = *static_cast<const MetricsEndpoint*>(self);
  const char* method = mg_get_request_info(connection)->request_method;
  const bool head = std::strcmp(method, "HEAD") == 0;
  if (!head && std::strcmp(method, "GET") != 0) {
    mg_send_http_error(connection, 405, "GET or HEAD only\n");
    return 405;
  }
  // The page is rendered whole first because its length goes out in the header; a HEAD reply
  // carries that length too, without the body.
  const std::string page = RenderMetrics(endpoint.metrics_);
  mg_send_http_ok(connection, kMetricsContentType, static_cast<long long>(page.size()));
  if (!head) mg_write(connection, page.data(), page.size());
  return 200;
}

// civetweb's own complaints (a broken request, a client gone) go to the server's log.
int MetricsEndpoint::LogMessage(const mg_connection* connection, const char* message) {
  auto* endpoint = static_cast<MetricsEndpoint*>(mg_get_user_data(mg_get_context(connection)));
  if (endpoint) endpoint->log_.Warn("metrics_http").Field("message", message);
  // Nonzero tells civetweb the message has been dealt with, so it does not log it a second time.
  return 1;
}

}  // namespace mb
