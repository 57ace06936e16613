#include "app/serve/listen_socket.h"

namespace tarvik::app {

// httplib's default adds SO_REUSEPORT, which lets a second server (another run,
// with another token) share the port and take half the requests.
void set_listen_socket_options(socket_t sock) {
  int yes = 1;
  setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
}

}  // namespace tarvik::app
