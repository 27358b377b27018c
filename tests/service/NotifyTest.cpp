// Under systemd (Type=notify) the server reports ready once it listens and stopping when it
// goes; the test stands in for systemd with a notify socket of its own.

#include <gtest/gtest.h>

#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fstream>

#include "TestClient.h"
#include "TestServer.h"
#include "support/TempFolder.h"

namespace mb {
namespace testing {
namespace {

class NotifySocket {
 public:
  explicit NotifySocket(const std::string& path) : fd_(socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.copy(address.sun_path, sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  }
  ~NotifySocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool Bound() const { return bound_; }

  // The next datagram; empty when none came within the guard time.
  std::string Next() {
    pollfd ready{fd_, POLLIN, 0};
    if (poll(&ready, 1, 10000) != 1) return {};
    char buffer[4096];
    const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string();
  }

 private:
  int fd_;
  bool bound_ = false;
};

TEST(ServiceReadiness, ReadyOnceListeningAndStoppingOnTheWayOut) {
  if (!MARBLETON_SERVER_NOTIFIES) GTEST_SKIP() << "this marbleton-server was built without libsystemd";
  test::TempFolder folder;
  const std::string path = (folder.Path() / "notify").string();
  NotifySocket systemd(path);
  ASSERT_TRUE(systemd.Bound()) << path;
  // Each test runs in a process of its own, so the variable reaches only this server.
  setenv("NOTIFY_SOCKET", path.c_str(), 1);
  TestServer server({"--threads", "1"});
  unsetenv("NOTIFY_SOCKET");
  ASSERT_TRUE(server.Running()) << server.Log();

  const std::string ready = systemd.Next();
  EXPECT_NE(ready.find("READY=1"), std::string::npos) << ready;
  EXPECT_NE(ready.find("STATUS=serving on 127.0.0.1:" + std::to_string(server.Port())), std::string::npos) << ready;
  // Ready means a player can come in now.
  TestClient anna(server.Port(), "Anna");
  EXPECT_TRUE(ConnectAll({&anna}));

  EXPECT_EQ(server.Stop(), 0);
  const std::string stopping = systemd.Next();
  EXPECT_NE(stopping.find("STOPPING=1"), std::string::npos) << stopping;
}

TEST(ServiceReadiness, WithoutANotifySocketTheServerRunsAsEver) {
  unsetenv("NOTIFY_SOCKET");
  TestServer server({"--threads", "1"});
  ASSERT_TRUE(server.Running()) << server.Log();
  TestClient anna(server.Port(), "Anna");
  EXPECT_TRUE(ConnectAll({&anna}));
}

}  // namespace
}  // namespace testing
}  // namespace mb
