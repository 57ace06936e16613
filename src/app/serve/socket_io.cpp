/*
 * Wraps the POSIX calls for waiting on, reading, writing and closing sockets. The waits and the
 * plain send and receive start again when a signal interrupts them, so callers do not see EINTR;
 * the sends that must not wait are tried once and their result is dropped. The wake socket's three
 * functions belong together: one opens it, one sends a byte, one empties it.
 */
#include "app/serve/socket_io.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace tarvik::app {

namespace {

// Each retry starts with the full timeout again, so signals can stretch a wait beyond timeout_ms.
int poll_retrying(pollfd* fds, std::size_t count, int timeout_ms) {
  int n;
  while ((n = ::poll(fds, count, timeout_ms)) < 0 && errno == EINTR) {
  }
  return n;
}

}  // namespace

bool wait_for_input(const std::vector<socket_t>& sockets, std::vector<bool>& ready, int timeout_ms) {
  std::vector<pollfd> fds(sockets.size());
  for (std::size_t i = 0; i < sockets.size(); ++i) fds[i] = {sockets[i], POLLIN, 0};
  ready.assign(sockets.size(), false);
  if (poll_retrying(fds.data(), fds.size(), timeout_ms) <= 0) return false;
  // A hang-up or an error counts as ready too, so that the caller's next read meets it instead of
  // waiting on.
  for (std::size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i].revents != 0;
  return true;
}

bool wait_readable(socket_t sock, int timeout_ms) {
  pollfd fd{sock, POLLIN, 0};
  return poll_retrying(&fd, 1, timeout_ms) == 1 && fd.revents != 0;
}

bool wait_writable(socket_t sock, int timeout_ms) {
  pollfd fd{sock, POLLOUT, 0};
  // Here POLLOUT itself must be set: an error or hang-up alone is no room to write.
  return poll_retrying(&fd, 1, timeout_ms) == 1 && (fd.revents & POLLOUT);
}

long long receive_some(socket_t sock, char* into, std::size_t size) {
  ssize_t n;
  while ((n = ::recv(sock, into, size, 0)) < 0 && errno == EINTR) {
  }
  return n;
}

long long send_some(socket_t sock, const char* bytes, std::size_t size) {
  ssize_t n;
  while ((n = ::send(sock, bytes, size, MSG_NOSIGNAL)) < 0 && errno == EINTR) {
  }
  return n;
}

void send_without_delay(socket_t sock) {
  int yes = 1;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

void close_connection(socket_t sock) {
  ::shutdown(sock, SHUT_RDWR);
  ::close(sock);
}

void send_without_waiting(socket_t sock, const std::string& bytes) {
  (void)::send(sock, bytes.data(), bytes.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

void shut_sending(socket_t sock) { ::shutdown(sock, SHUT_WR); }

void socket_address(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_in address{};
  socklen_t length = sizeof address;
  int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                 : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  char text[INET_ADDRSTRLEN] = "";
  // On failure, or for a socket that is not IPv4, the caller gets an empty address and port 0, not
  // stale values.
  if (got != 0 || address.sin_family != AF_INET || !::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) {
    ip.clear();
    port = 0;
    return;
  }
  ip = text;
  port = ntohs(address.sin_port);
}

socket_t open_wake_socket() {
  socket_t sock = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (sock < 0) return INVALID_SOCKET;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  // The order matters: bind with port 0 lets the system pick a free port, getsockname writes that
  // port into address, and connect then aims the socket at itself.
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(sock);
    return INVALID_SOCKET;
  }
  return sock;
}

void send_wake(socket_t wake) {
  char byte = 1;
  (void)::send(wake, &byte, 1, MSG_DONTWAIT | MSG_NOSIGNAL);
}

// Each wake is a datagram of its own, so this reads until none is left; one left behind would end
// the next wait at once.
void take_wake(socket_t wake) {
  char bytes[64];
  while (::recv(wake, bytes, sizeof bytes, MSG_DONTWAIT) > 0) {
  }
}

}  // namespace tarvik::app
