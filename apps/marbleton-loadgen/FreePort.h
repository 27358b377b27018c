#pragma once
// A loopback port nobody holds now, for a child server started beside a test or benchmark.

#include <cstdint>

namespace mb {

// type is SOCK_DGRAM or SOCK_STREAM. The server shares its UDP port among its threads with
// SO_REUSEPORT, and the kernel gives a socket with that option asked to bind port 0 a port that
// another such socket of the same user holds already, so two servers started in parallel on
// port 0 could end up on one port and split each other's clients. A probe without the option is
// never given a port in use. 0 when no port could be had.
std::uint16_t FreeLoopbackPort(int type);

// Held by whoever draws a port for a server, from the draw until that server has bound it: the
// port is free again in between, and a draw in another test running beside this one could be
// given it and start its own server there. Taken across processes (a lock file in the temporary
// folder), so parallel tests take turns; a lock that cannot be had is not waited for.
class PortDrawLock {
 public:
  PortDrawLock();
  ~PortDrawLock();
  PortDrawLock(const PortDrawLock&) = delete;
  PortDrawLock& operator=(const PortDrawLock&) = delete;

 private:
  int fd_ = -1;
};

}  // namespace mb
