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

}  // namespace mb
