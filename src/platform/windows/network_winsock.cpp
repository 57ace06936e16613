/*
 * Resolves printer host names and opens TCP connections to printers through Winsock, reporting
 * each failure as a text. The three WinsockNetwork methods call start_winsock first, because
 * socket calls fail until the library is started. connect makes its attempt on a non-blocking
 * socket so that select can bound the wait, then switches the socket back to blocking mode and
 * hands it to a WinsockConnection. That object owns the socket from then on and closes it in its
 * destructor.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstring>
#include <mutex>

#include <algorithm>

#include "platform/socket_address.h"
#include "platform/windows/windows_platform.h"

namespace tarvik::platform::windows_impl {
namespace {

// The socket errors a printer connection meets, in the words the Linux build
// uses, so a message reads the same on both; anything else in the system's words.
std::string socket_error_text(int code) {
  switch (code) {
    case WSAECONNREFUSED: return "Connection refused";
    case WSAETIMEDOUT: return "connection timed out";
    case WSAENETUNREACH: return "Network is unreachable";
    case WSAEHOSTUNREACH: return "No route to host";
    case WSAECONNRESET: return "Connection reset by peer";
    case WSAECONNABORTED: return "Software caused connection abort";
    case WSAEADDRNOTAVAIL: return "Cannot assign requested address";
    case WSAENETDOWN: return "Network is down";
    default: return system_error_text(static_cast<unsigned long>(code));
  }
}

Status start_winsock() {
  // The static initialiser runs WSAStartup once, even with several threads calling; its result is
  // kept, so a failed start is reported again on later calls and not retried.
  static int result = [] {
    WSADATA data;
    return WSAStartup(MAKEWORD(2, 2), &data);
  }();
  // WSAStartup returns its error code directly; WSAGetLastError can't be relied on before the
  // library is started.
  if (result != 0) return fail(system_error_text(static_cast<unsigned long>(result)));
  return ok();
}

class WinsockConnection final : public Connection {
 public:
  explicit WinsockConnection(SOCKET s) : socket_(s) {}
  ~WinsockConnection() override { closesocket(socket_); }
  // A copy would close the same socket a second time, perhaps after Windows had given its number
  // to another one.
  WinsockConnection(const WinsockConnection&) = delete;
  WinsockConnection& operator=(const WinsockConnection&) = delete;

  // Makes one send call, which may take fewer bytes than offered; the caller has to go on from
  // accepted. An interrupted call is flagged apart from errors, so it can be tried again.
  SendOutcome send(const std::uint8_t* data, std::size_t size) override {
    SendOutcome out;
    // Winsock takes the length as an int, so a larger buffer is cut: of 3,000,000,000 bytes at
    // most 2,147,483,647 are offered in this call.
    int chunk = static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF));
    int n = ::send(socket_, reinterpret_cast<const char*>(data), chunk, 0);
    if (n != SOCKET_ERROR) {
      out.accepted = static_cast<std::size_t>(n);
    } else if (int err = WSAGetLastError(); err == WSAEINTR) {
      out.interrupted = true;
    } else {
      out.error = socket_error_text(err);
    }
    return out;
  }

  // Waits up to timeout for data and returns what one recv gives, at most max_bytes. Empty bytes
  // mean either that the time ran out or that the peer closed its end; the result does not tell
  // the two apart.
  Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(socket_, &readable);
    // A negative timeout counts as zero, which makes select check once without waiting.
    auto ms = std::max<std::int64_t>(timeout.count(), 0);
    // Split into seconds and microseconds: 1500 ms becomes 1 s and 500,000 µs.
    timeval tv{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    // Windows ignores select's first argument, so 0 will do.
    int r = select(0, &readable, nullptr, nullptr, &tv);
    if (r == SOCKET_ERROR) return fail(socket_error_text(WSAGetLastError()));
    if (r == 0) return Bytes{};
    // Readable: recv returns at once, 0 when the peer closed its end.
    Bytes bytes(std::min<std::size_t>(max_bytes, 0x7FFFFFFF));
    int n = ::recv(socket_, reinterpret_cast<char*>(bytes.data()), static_cast<int>(bytes.size()), 0);
    if (n == SOCKET_ERROR) return fail(socket_error_text(WSAGetLastError()));
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
  }

 private:
  SOCKET socket_;
};

}  // namespace

Result<SocketAddress> WinsockNetwork::parse_address(const std::string& text) {
  if (auto started = start_winsock(); !started) return std::move(started).take_error();
  return parse_socket_address(text);
}

Result<std::vector<SocketAddress>> WinsockNetwork::resolve(const std::string& host, std::uint16_t port) {
  if (auto started = start_winsock(); !started) return std::move(started).take_error();
  addrinfo hints{};
  // AF_UNSPEC asks for both IPv4 and IPv6 addresses, and SOCK_STREAM keeps an address from coming
  // back once for each socket type.
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* list = nullptr;
  std::string service = std::to_string(port);
  // The ANSI lookup takes the name as given; printer names are plain ASCII host names.
  int err = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  // getaddrinfo returns its error instead of leaving it for WSAGetLastError; on Windows the value
  // is a Winsock code, so the same text lookup serves.
  if (err != 0) return fail(socket_error_text(err));
  auto addresses = socket_addresses_of(list);
  ::freeaddrinfo(list);
  if (addresses.empty()) return fail("no IPv4 or IPv6 address");
  return addresses;
}

// Tries one address only; a caller with several from resolve has to go through them itself.
Result<std::unique_ptr<Connection>> WinsockNetwork::connect(const SocketAddress& address,
                                                            std::chrono::milliseconds timeout) {
  if (auto started = start_winsock(); !started) return std::move(started).take_error();
  // The storage has room for either family; length tells connect how much of it is in use.
  sockaddr_storage storage{};
  int length = 0;
  if (address.ipv6) {
    auto* sa = reinterpret_cast<sockaddr_in6*>(&storage);
    sa->sin6_family = AF_INET6;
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

  // The flag keeps child processes from inheriting the socket; a child holding a copy would keep
  // the connection open after closesocket here.
  SOCKET s = WSASocketW(storage.ss_family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (s == INVALID_SOCKET) return fail(socket_error_text(WSAGetLastError()));
  // Every failure after this point must go through fail_with, or the socket leaks. The text is
  // built before the call, so closesocket can't overwrite the error code it is made from.
  auto fail_with = [s](std::string text) {
    closesocket(s);
    return fail(std::move(text));
  };

  u_long non_blocking = 1;
  if (ioctlsocket(s, FIONBIO, &non_blocking) != 0) return fail_with(socket_error_text(WSAGetLastError()));
  // A result of zero means the connection is already up, and the wait below is skipped.
  if (::connect(s, reinterpret_cast<sockaddr*>(&storage), length) != 0) {
    int err = WSAGetLastError();
    // WSAEWOULDBLOCK only says that the attempt is still under way.
    if (err != WSAEWOULDBLOCK) return fail_with(socket_error_text(err));
    // A refused connection shows in the exception set, a finished one in the write set.
    fd_set writable, failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    auto ms = timeout.count();
    timeval tv{static_cast<long>(ms / 1000), static_cast<long>((ms % 1000) * 1000)};
    int r = select(0, nullptr, &writable, &failed, &tv);
    if (r == SOCKET_ERROR) return fail_with(socket_error_text(WSAGetLastError()));
    if (r == 0) return fail_with("connection timed out");
    int so_error = 0;
    int so_len = sizeof so_error;
    // select tells that the attempt ended, not how; SO_ERROR holds its error code, or 0 for
    // success.
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&so_error), &so_len) != 0)
      return fail_with(socket_error_text(WSAGetLastError()));
    if (so_error != 0) return fail_with(socket_error_text(so_error));
    // The exception set alone still means failure, so with no code stored it is reported as a
    // refusal.
    if (FD_ISSET(s, &failed)) return fail_with(socket_error_text(WSAECONNREFUSED));
  }

  // Sends block from here on, but never longer than the stall limit: then the
  // send fails with WSAETIMEDOUT, "connection timed out".
  u_long blocking = 0;
  // WinsockConnection::send depends on blocking mode: on a non-blocking socket a full buffer would
  // give WSAEWOULDBLOCK, which it reports as an error.
  ioctlsocket(s, FIONBIO, &blocking);
  // Windows takes this option as a DWORD of milliseconds, not as a timeval.
  DWORD stall = static_cast<DWORD>(std::chrono::milliseconds(send_stall_limit).count());
  if (setsockopt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&stall), sizeof stall) != 0)
    return fail_with(socket_error_text(WSAGetLastError()));
  int send_buffer = send_buffer_bytes;
  (void)setsockopt(s, SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&send_buffer), sizeof send_buffer);
  return std::unique_ptr<Connection>(std::make_unique<WinsockConnection>(s));
}

}  // namespace tarvik::platform::windows_impl
