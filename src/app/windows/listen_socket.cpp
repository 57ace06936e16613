#include "app/serve/listen_socket.h"

namespace tarvik::app {

// On Windows SO_REUSEADDR would let another socket take over the port while we
// listen; SO_EXCLUSIVEADDRUSE forbids exactly that.
void set_listen_socket_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_EXCLUSIVEADDRUSE, reinterpret_cast<const char*>(&yes), sizeof yes);
}

}  // namespace tarvik::app
