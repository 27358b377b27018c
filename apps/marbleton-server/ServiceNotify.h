#pragma once
// Tells the service manager how the server is doing (systemd's Type=notify). Outside systemd,
// or in a build without libsystemd, these do nothing.

#include <string>

namespace mb {

// The server listens and takes players.
void NotifyReady(const std::string& status);
void NotifyStopping();

}  // namespace mb
