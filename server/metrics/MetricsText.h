#pragma once
// The room server's figures written out in the Prometheus text exposition format (version
// 0.0.4), the page a metrics scraper reads.

#include <string>

#include "ServerMetrics.h"

namespace mb {

inline constexpr const char* kMetricsContentType = "text/plain; version=0.0.4; charset=utf-8";

std::string RenderMetrics(const ServerMetrics& metrics);

}  // namespace mb
