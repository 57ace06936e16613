/*
 * Runs a TCP server on the IPv4 loopback address that serves one client at a time.
 * serve_loopback_stream binds and listens, reports the port through ready, and then passes each
 * accepted client to serve_connection, which feeds the received bytes to the handler and sends
 * back its answers. Other clients wait in the listen queue meanwhile. The function returns only
 * when setup or accept fails.
 */
#include <winsock2.h>
#include <ws2tcpip.h>

#include "platform/stream_server.h"
#include "platform/windows/windows_platform.h"

namespace tarvik::platform {

namespace {

using windows_impl::system_error_text;

// Has to be called before closesocket or any other Winsock call that could replace the last error.
Status socket_failure() { return fail(system_error_text(static_cast<unsigned long>(WSAGetLastError()))); }

// One send may take only part of the bytes, so the rest is offered again until nothing is left.
bool send_all(SOCKET s, std::string_view bytes) {
  while (!bytes.empty()) {
    int n = ::send(s, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Each receive gets up to 4096 bytes as they arrived; TCP keeps no message borders, so the handler
// must join split input itself. closed is optional and runs however the connection ended.
void serve_connection(SOCKET s, const StreamHandler& handler) {
  char buf[4096];
  while (true) {
    int n = ::recv(s, buf, sizeof buf, 0);
    if (n <= 0) break;
    std::string answer = handler.receive(std::string_view(buf, static_cast<std::size_t>(n)));
    if (!answer.empty() && !send_all(s, answer)) break;
  }
  if (handler.closed) handler.closed();
}

}  // namespace

Status serve_loopback_stream(std::uint16_t port, const StreamHandler& handler,
                             const std::function<void(std::uint16_t)>& ready) {
  WSADATA data;
  if (int started = WSAStartup(MAKEWORD(2, 2), &data); started != 0)
    return fail(system_error_text(static_cast<unsigned long>(started)));
  SOCKET listener = WSASocketW(AF_INET, SOCK_STREAM, IPPROTO_TCP, nullptr, 0, WSA_FLAG_NO_HANDLE_INHERIT);
  if (listener == INVALID_SOCKET) return socket_failure();
  // Without exclusive use another program could bind the same port and take the jobs.
  BOOL on = TRUE;
  setsockopt(listener, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&on), sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(listener, 8) != 0) {
    Status failed = socket_failure();
    closesocket(listener);
    return failed;
  }
  int length = sizeof address;
  ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // With port 0 the system picks a free one, which getsockname has just read back. Clients can
  // already connect at this point.
  ready(ntohs(address.sin_port));
  while (true) {
    SOCKET client = ::accept(listener, nullptr, nullptr);
    if (client == INVALID_SOCKET) {
      // The client gave up before it was accepted; that concerns only this client, so the server
      // goes on.
      if (WSAGetLastError() == WSAECONNRESET) continue;
      Status failed = socket_failure();
      closesocket(listener);
      return failed;
    }
    serve_connection(client, handler);
    closesocket(client);
  }
}

// Windows has no pseudo-terminals; a virtual serial printer needs a COM port pair
// driver, which is not ours to install.
Status serve_pseudo_terminal(const StreamHandler&, const std::function<void(const std::string&)>&) {
  return fail("a virtual serial printer is not available on Windows: it has no pseudo-terminals");
}

}  // namespace tarvik::platform
