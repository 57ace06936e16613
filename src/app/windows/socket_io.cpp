/*
 * Wraps Winsock in small calls for polling with a timeout, partial reads and writes, closing, and
 * address lookup, plus a loopback UDP socket that can end a wait early. receive_some and send_some
 * make one attempt and return Winsock's count, which may be less than asked, so a caller must
 * carry on from there. A wake socket belongs in the list given to wait_for_input: send_wake makes
 * it readable, and take_wake must empty it, or the next wait returns at once.
 */
#include "app/serve/socket_io.h"

#include <climits>

namespace tarvik::app {

namespace {

// Winsock lengths are int: a 3 GiB buffer is offered as INT_MAX bytes instead of a negative
// length.
int clamp_size(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

}  // namespace

bool wait_for_input(const std::vector<socket_t>& sockets, std::vector<bool>& ready, int timeout_ms) {
  std::vector<WSAPOLLFD> fds(sockets.size());
  for (std::size_t i = 0; i < sockets.size(); ++i) fds[i] = {sockets[i], POLLRDNORM, 0};
  ready.assign(sockets.size(), false);
  // Zero means the time ran out and a negative result an error; `ready` is already all false for
  // both.
  if (WSAPoll(fds.data(), static_cast<ULONG>(fds.size()), timeout_ms) <= 0) return false;
  // Hang-ups and errors count as ready too, so that the following read finds them.
  for (std::size_t i = 0; i < fds.size(); ++i) ready[i] = fds[i].revents != 0;
  return true;
}

bool wait_readable(socket_t sock, int timeout_ms) {
  WSAPOLLFD fd{sock, POLLRDNORM, 0};
  return WSAPoll(&fd, 1, timeout_ms) == 1 && fd.revents != 0;
}

bool wait_writable(socket_t sock, int timeout_ms) {
  WSAPOLLFD fd{sock, POLLWRNORM, 0};
  // Stricter than wait_readable: a socket that reports only an error or hang-up is not writable.
  return WSAPoll(&fd, 1, timeout_ms) == 1 && (fd.revents & POLLWRNORM);
}

long long receive_some(socket_t sock, char* into, std::size_t size) { return ::recv(sock, into, clamp_size(size), 0); }

long long send_some(socket_t sock, const char* bytes, std::size_t size) {
  return ::send(sock, bytes, clamp_size(size), 0);
}

void send_without_delay(socket_t sock) {
  BOOL yes = TRUE;
  ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, reinterpret_cast<const char*>(&yes), sizeof yes);
}

void close_connection(socket_t sock) {
  ::shutdown(sock, SD_BOTH);
  ::closesocket(sock);
}

void send_without_waiting(socket_t sock, const std::string& bytes) {
  // Only ever before the connection closes: it stays non-blocking.
  u_long nonblocking = 1;
  if (::ioctlsocket(sock, FIONBIO, &nonblocking) == 0) (void)::send(sock, bytes.data(), clamp_size(bytes.size()), 0);
}

void shut_sending(socket_t sock) { ::shutdown(sock, SD_SEND); }

void socket_address(socket_t sock, bool peer, std::string& ip, int& port) {
  sockaddr_in address{};
  int length = sizeof address;
  int got = peer ? ::getpeername(sock, reinterpret_cast<sockaddr*>(&address), &length)
                 : ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
  char text[INET_ADDRSTRLEN] = "";
  if (got != 0 || address.sin_family != AF_INET || !::inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) {
    ip.clear();
    port = 0;
    return;
  }
  ip = text;
  port = ntohs(address.sin_port);
}

socket_t open_wake_socket() {
  socket_t sock = ::WSASocketW(AF_INET, SOCK_DGRAM, IPPROTO_UDP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (sock == INVALID_SOCKET) return INVALID_SOCKET;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  u_long nonblocking = 1;
  // Binding to port 0 makes the system choose one, getsockname reads it back, and connecting to
  // that address makes the socket its own peer, so send_wake needs no destination.
  if (::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::connect(sock, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::ioctlsocket(sock, FIONBIO, &nonblocking) != 0) {
    ::closesocket(sock);
    return INVALID_SOCKET;
  }
  return sock;
}

void send_wake(socket_t wake) {
  char byte = 1;
  (void)::send(wake, &byte, 1, 0);
}

void take_wake(socket_t wake) {
  char bytes[64];
  // The socket is non-blocking, so recv fails once the queue is empty; several wakes are taken as
  // one.
  while (::recv(wake, bytes, sizeof bytes, 0) > 0) {
  }
}

}  // namespace tarvik::app
