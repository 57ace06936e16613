#pragma once

// The few socket calls browser mode makes itself, beside httplib's: waiting on
// many connections at once, reading and writing what is there, and a socket
// that wakes the waiting thread (socket_io.cpp; a Windows one in app/windows).

#include <httplib.h>

#include <cstddef>
#include <string>
#include <vector>

namespace tarvik::app {

// Waits at most `timeout_ms` for any of `sockets` to have bytes to read or to be
// closed by its peer, and marks those in `ready`; false when none did.
bool wait_for_input(const std::vector<socket_t>& sockets, std::vector<bool>& ready, int timeout_ms);
bool wait_readable(socket_t sock, int timeout_ms);
bool wait_writable(socket_t sock, int timeout_ms);

// One recv or send of at most `size` bytes: the count, or 0 / -1 when the peer
// closed or the call failed. A send never raises SIGPIPE.
long long receive_some(socket_t sock, char* into, std::size_t size);
long long send_some(socket_t sock, const char* bytes, std::size_t size);

// Sends each write at once. httplib writes an answer's head and body apart,
// and with Nagle's algorithm the body would wait for the peer's delayed
// acknowledgement of the head: about 40 ms on every answer of a kept-alive
// connection.
void send_without_delay(socket_t sock);

// Shuts a connection down both ways and closes it.
void close_connection(socket_t sock);

// Sends as much of `bytes` as the socket takes without waiting.
void send_without_waiting(socket_t sock, const std::string& bytes);

// Ends the sending half (the peer reads to the end of what was sent).
void shut_sending(socket_t sock);

// The address at either end of a connection ("127.0.0.1" and the port).
void socket_address(socket_t sock, bool peer, std::string& ip, int& port);

// A UDP socket on loopback connected to itself: a byte sent to it wakes a
// thread waiting on it, and no other socket can send to it.
socket_t open_wake_socket();
void send_wake(socket_t wake);
void take_wake(socket_t wake);

}  // namespace tarvik::app
