/*
 * Feeds bytes from a loopback TCP port or a pseudo-terminal to a StreamHandler and writes its
 * answers back, all on the calling thread. Both servers prepare a descriptor, call ready once,
 * then loop over reading, receive and the reply. TCP clients are served one after another, with
 * closed run between them; the terminal has no such boundary and calls idle in quiet moments
 * instead. The handler's receive must be set, while closed and idle may be left empty.
 */
#include "platform/stream_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

namespace tarvik::platform {

namespace {

std::string system_text(int error) { return std::strerror(error); }

// One write may take only part of the bytes, so the rest is offered again: if 3000 of 5000 are
// taken, the next turn starts at byte 3000.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void serve_connection(int fd, const StreamHandler& handler) {
  char buf[4096];
  while (true) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    // A chunk is whatever one read returned, not a message: 10000 bytes need at least three calls
    // of receive.
    std::string answer = handler.receive(std::string_view(buf, static_cast<size_t>(n)));
    if (!answer.empty() && !write_all(fd, answer)) break;
  }
  // Reached after end of stream, a read error or a failed reply alike.
  if (handler.closed) handler.closed();
}

}  // namespace

Status serve_loopback_stream(std::uint16_t port, const StreamHandler& handler,
                             const std::function<void(std::uint16_t)>& ready) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(system_text(errno));
  int on = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 8) != 0) {
    // Saved first, since close may overwrite errno.
    int error = errno;
    ::close(fd);
    return fail(system_text(error));
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  // With port 0 the kernel picks the port and getsockname reads it back. Listening has already
  // begun, so a client may connect from inside ready.
  ready(ntohs(address.sin_port));
  while (true) {
    int client = ::accept4(fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0) {
      // Neither case harms the listening socket: a signal came, or the client gave up before it
      // was accepted.
      if (errno == EINTR || errno == ECONNABORTED) continue;
      int error = errno;
      ::close(fd);
      return fail(system_text(error));
    }
    serve_connection(client, handler);
    ::close(client);
  }
}

Status serve_pseudo_terminal(const StreamHandler& handler, const std::function<void(const std::string&)>& ready) {
  int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (master < 0) return fail(system_text(errno));
  if (::grantpt(master) != 0 || ::unlockpt(master) != 0) {
    int error = errno;
    ::close(master);
    return fail(system_text(error));
  }
  std::string device = ::ptsname(master);
  // Raw from the start, so nothing a sender writes before setting its own
  // terminal modes is translated or echoed.
  int slave = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (slave < 0) {
    int error = errno;
    ::close(master);
    return fail(system_text(error));
  }
  termios tio{};
  ::tcgetattr(slave, &tio);
  ::cfmakeraw(&tio);
  ::tcsetattr(slave, TCSANOW, &tio);
  ::close(slave);

  ready(device);
  char buf[4096];
  while (true) {
    pollfd p{master, POLLIN, 0};
    int rc = ::poll(&p, 1, 200);
    // An interrupted poll goes on to the continue below; other errors leave the loop with errno
    // kept for the return.
    if (rc < 0 && errno != EINTR) break;
    if (rc == 0 && handler.idle) handler.idle();
    if (rc <= 0) continue;
    if (!(p.revents & POLLIN)) {
      // Nobody holds the device open: the master reports a hang-up until someone does.
      if (handler.idle) handler.idle();
      // During a hang-up poll returns at once, so the pause keeps the loop from spinning; idle
      // then runs about every 20 ms, not every 200.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      continue;
    }
    std::string answer = handler.receive(std::string_view(buf, static_cast<size_t>(n)));
    if (!answer.empty()) write_all(master, answer);
  }
  int error = errno;
  ::close(master);
  return fail(system_text(error));
}

}  // namespace tarvik::platform
