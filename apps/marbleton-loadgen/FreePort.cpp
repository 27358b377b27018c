/*
 * Finds an unused loopback port by binding a probe socket, and provides a lock file that
 * serialises such draws across processes. The lock lasts as long as its object.
 */
#include "FreePort.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace mb {

std::uint16_t FreeLoopbackPort(int type) {
  const int fd = socket(AF_INET, type, 0);
  if (fd < 0) return 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  std::uint16_t port = 0;
  // The address still has port 0, which lets the kernel choose; getsockname then tells which port
  // it chose.
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

PortDrawLock::PortDrawLock() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  if (error) return;
  // Close-on-exec, so that the server started under the lock does not hold it for its lifetime.
  fd_ = open((folder / "marbleton-port-draw.lock").c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd_ < 0) return;
  // flock blocks until the lock is had. A signal can interrupt the wait, so EINTR tries again,
  // while another error leaves fd_ at -1 and the object without a lock.
  while (flock(fd_, LOCK_EX) != 0) {
    if (errno != EINTR) {
      close(fd_);
      fd_ = -1;
      return;
    }
  }
}

PortDrawLock::~PortDrawLock() {
  if (fd_ >= 0) close(fd_);  // closing lets the lock go
}

}  // namespace mb
