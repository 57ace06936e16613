#pragma once

#include <httplib.h>

namespace tarvik::app {

// Options for browser mode's listening socket: a restart may take the port at
// once, but no other socket may share it while we listen (listen_socket.cpp; a
// Windows one in app/windows).
void set_listen_socket_options(socket_t sock);

}  // namespace tarvik::app
