/*
 * Opens TCP connections and limits how long connecting, reading and sending may stall. A
 * SocketAddress comes from parse_address for text or from resolve for a host name, and connect
 * turns it into a PosixConnection that owns the descriptor. The socket is non-blocking while
 * connecting so that poll can enforce the timeout, then blocking with a send timeout. Reads keep
 * their own deadline through wait_for_input.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/linux_platform.h"
#include "platform/socket_address.h"

namespace tarvik::platform::linux_impl {
namespace {

std::string system_text(int err) { return std::strerror(err); }

// Sole owner of the descriptor; copying is deleted because two owners would close it twice.
class PosixConnection final : public Connection {
 public:
  explicit PosixConnection(int fd) : fd_(fd) {}
  ~PosixConnection() override { ::close(fd_); }
  PosixConnection(const PosixConnection&) = delete;
  PosixConnection& operator=(const PosixConnection&) = delete;

  // Makes one send call, which may accept fewer bytes than `size`, so the caller must continue
  // after `accepted`. An interrupted call took nothing and sets no error, so it can be repeated.
  SendOutcome send(const std::uint8_t* data, std::size_t size) override {
    SendOutcome out;
    ssize_t n = ::send(fd_, data, size, MSG_NOSIGNAL);
    if (n >= 0) {
      out.accepted = static_cast<std::size_t>(n);
    } else if (errno == EINTR) {
      out.interrupted = true;
    } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
      out.error = "connection timed out";  // SO_SNDTIMEO ran out with nothing accepted
    } else {
      out.error = system_text(errno);
    }
    return out;
  }

  // An empty result means either that the time ran out or that the peer closed its end; failures
  // come back as errors.
  Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    Bytes bytes(max_bytes);
    // Fixed once before the loop, so retries share the same time and do not extend it.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto ready = wait_for_input(fd_, deadline);
      if (!ready) return std::move(ready).take_error();
      if (*ready == 0) return Bytes{};
      // The socket blocks for sends; a read must not wait past the poll.
      ssize_t n = ::recv(fd_, bytes.data(), max_bytes, MSG_DONTWAIT);
      if (n < 0) {
        // Poll can report input that is gone by the time recv runs; that goes back to waiting and
        // is no failure.
        if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK) continue;
        return fail(system_text(errno));
      }
      bytes.resize(static_cast<std::size_t>(n));  // 0: the peer closed its end
      return bytes;
    }
  }

 private:
  int fd_;
};

}  // namespace

Result<SocketAddress> PosixNetwork::parse_address(const std::string& text) { return parse_socket_address(text); }

Result<std::vector<SocketAddress>> PosixNetwork::resolve(const std::string& host, std::uint16_t port) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Without a socket type, getaddrinfo could list the same address once for each type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  std::string service = std::to_string(port);
  int err = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  // EAI_SYSTEM means the real reason is in errno; other codes have their own texts.
  if (err != 0) return fail(err == EAI_SYSTEM ? system_text(errno) : std::string(::gai_strerror(err)));
  auto addresses = socket_addresses_of(list);
  ::freeaddrinfo(list);
  if (addresses.empty()) return fail("no IPv4 or IPv6 address");
  return addresses;
}

Result<std::unique_ptr<Connection>> PosixNetwork::connect(const SocketAddress& address,
                                                          std::chrono::milliseconds timeout) {
  // Large and aligned enough for either address family; zeroing it clears the fields not set
  // below.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (address.ipv6) {
    auto* sa = reinterpret_cast<sockaddr_in6*>(&storage);
    sa->sin6_family = AF_INET6;
    // Ports travel in network byte order: 9100 is 0x238C and is stored as the bytes 23 8C.
    sa->sin6_port = htons(address.port);
    sa->sin6_scope_id = address.scope_id;
    std::memcpy(&sa->sin6_addr, address.bytes, 16);
    length = sizeof(sockaddr_in6);
  } else {
    auto* sa = reinterpret_cast<sockaddr_in*>(&storage);
    sa->sin_family = AF_INET;
    sa->sin_port = htons(address.port);
    std::memcpy(&sa->sin_addr, address.bytes, 4);
    length = sizeof(sockaddr_in);
  }

  int fd = ::socket(storage.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail(system_text(errno));
  // Until PosixConnection takes the descriptor, each failure has to close it through this helper.
  // Callers build the text from errno before the call, so close cannot change the message.
  auto fail_with = [fd](std::string text) {
    ::close(fd);
    return fail(std::move(text));
  };
  int send_buffer = send_buffer_bytes;
  (void)::setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &send_buffer, sizeof send_buffer);

  if (::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    // EINPROGRESS is the normal answer of a non-blocking connect; other errors are final.
    if (errno != EINPROGRESS) return fail_with(system_text(errno));
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      // Worked out again each round, so signals cannot stretch the wait: with a 5000 ms timeout,
      // an interruption after 1200 ms leaves 3800 ms.
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return fail_with("connection timed out");
      pollfd p{fd, POLLOUT, 0};
      int r = ::poll(&p, 1, static_cast<int>(left.count()));
      if (r < 0) {
        if (errno == EINTR) continue;
        return fail_with(system_text(errno));
      }
      if (r == 0) return fail_with("connection timed out");
      break;
    }
    // A refused connection also wakes the poll, so SO_ERROR has to tell success from failure.
    int err = 0;
    socklen_t err_len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &err_len) != 0) return fail_with(system_text(errno));
    if (err != 0) return fail_with(err == ETIMEDOUT ? "connection timed out" : system_text(err));
  }

  // Sends block from here on, but never longer than the stall limit without
  // progress: a partial send returns what went, an empty one fails with EAGAIN.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  timeval stall{static_cast<time_t>(send_stall_limit.count()), 0};
  // Treated as fatal because without this limit a blocking send could wait indefinitely.
  if (::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &stall, sizeof stall) != 0) return fail_with(system_text(errno));
  return std::unique_ptr<Connection>(std::make_unique<PosixConnection>(fd));
}

}  // namespace tarvik::platform::linux_impl
