#include "backends/sdl/x11_server_probe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace pelto::platform::x11 {
namespace {

// The display number of a local display name, or "" for any other name.
std::string LocalDisplayNumber(const std::string& display) {
  const std::size_t colon = display.find(':');
  if (colon == std::string::npos) return "";
  const std::string host = display.substr(0, colon);
  if (!host.empty() && host != "unix") return "";
  const std::string rest = display.substr(colon + 1);
  const std::string number = rest.substr(0, rest.find('.'));
  if (number.empty() || number.size() > 5 ||
      number.find_first_not_of("0123456789") != std::string::npos) {
    return "";
  }
  return number;
}

// Whether nothing listens on a Unix stream socket at `path` (in the
// abstract namespace when `abstract`): no such socket, or one whose server
// has gone. Anything else, a full backlog among them, counts as a server.
// A connection made is closed at once, before anything is said on it.
bool NothingListens(const std::string& path, bool abstract) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t offset = abstract ? 1 : 0;  // abstract names start with a NUL
  if (path.size() + offset >= sizeof address.sun_path) return false;
  path.copy(address.sun_path + offset, path.size());
  const auto length = static_cast<socklen_t>(
      abstract ? offsetof(sockaddr_un, sun_path) + offset + path.size() : sizeof address);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool refused = connect(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 &&
                       (errno == ECONNREFUSED || errno == ENOENT);
  close(fd);
  return refused;
}

}  // namespace

bool LocalServerIsGone(const std::string& display, const std::string& socket_dir) {
  const std::string number = LocalDisplayNumber(display);
  if (number.empty()) return false;
  const std::string path = socket_dir + "/X" + number;
  return NothingListens(path, /*abstract=*/true) && NothingListens(path, /*abstract=*/false);
}

}  // namespace pelto::platform::x11
