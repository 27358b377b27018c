/*
 * Passes the server's state to systemd, or compiles to empty functions where
 * MARBLETON_HAVE_SYSTEMD is not set, so callers need no #if.
 */
#include "ServiceNotify.h"

#if MARBLETON_HAVE_SYSTEMD
#include <systemd/sd-daemon.h>
#endif

namespace mb {

#if MARBLETON_HAVE_SYSTEMD
// The 0 keeps NOTIFY_SOCKET in the environment, so that NotifyStopping can still find it.
void NotifyReady(const std::string& status) { sd_notifyf(0, "READY=1\nSTATUS=%s", status.c_str()); }
void NotifyStopping() { sd_notify(0, "STOPPING=1\nSTATUS=saying goodbye to every client"); }
#else
void NotifyReady(const std::string&) {}
void NotifyStopping() {}
#endif

}  // namespace mb
