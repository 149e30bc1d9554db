// Telling, before SDL starts, that the local X server DISPLAY names is gone:
// sockets of the test's own, in a directory of its own, play the server.
#include "backends/sdl/x11_server_probe.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace pelto::platform::x11 {
namespace {

// A listening Unix socket at `path`, in the abstract namespace when
// `abstract`; closed with the object. With `stale`, it stops listening at
// once and leaves its file behind, as a crashed server does.
class Socket {
 public:
  Socket(const std::string& path, bool abstract, bool stale = false) {
    fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::size_t offset = abstract ? 1 : 0;
    path.copy(address.sun_path + offset, path.size());
    const auto length = static_cast<socklen_t>(
        abstract ? offsetof(sockaddr_un, sun_path) + offset + path.size() : sizeof address);
    ok_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
          listen(fd_, 4) == 0;
    if (stale && fd_ >= 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  bool ok() const { return ok_; }

 private:
  int fd_ = -1;
  bool ok_ = false;
};

class X11ServerProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "pelto-x11-probe-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string dir_;
};

TEST_F(X11ServerProbeTest, ALocalDisplayWithNothingListeningIsGone) {
  for (const char* display : {":7", ":7.0", ":7.3", "unix:7", "unix:7.1"}) {
    EXPECT_TRUE(LocalServerIsGone(display, dir_)) << display;
  }
  // A socket file whose server has gone.
  const Socket stale(dir_ + "/X7", /*abstract=*/false, /*stale=*/true);
  ASSERT_TRUE(stale.ok());
  EXPECT_TRUE(LocalServerIsGone(":7", dir_));
}

TEST_F(X11ServerProbeTest, EitherLocalSocketListeningIsAServer) {
  for (const bool abstract : {true, false}) {
    SCOPED_TRACE(abstract ? "abstract" : "file");
    const Socket server(dir_ + "/X8", abstract);
    ASSERT_TRUE(server.ok());
    EXPECT_FALSE(LocalServerIsGone(":8", dir_));
    EXPECT_FALSE(LocalServerIsGone("unix:8.0", dir_));
    EXPECT_TRUE(LocalServerIsGone(":9", dir_));  // another number is another server
  }
}

TEST_F(X11ServerProbeTest, NamesThatAreNotALocalDisplayAreLeftToXlib) {
  for (const char* display : {"", ":", ":.0", ":x", "::7", "host:7", "localhost:7.0", "tcp/host:7",
                              "/tmp/launch-abc/org.xquartz:0", "7", ":123456"}) {
    EXPECT_FALSE(LocalServerIsGone(display, dir_)) << display;
  }
}

}  // namespace
}  // namespace pelto::platform::x11
