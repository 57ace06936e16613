/*
 * Fills the buffer from getrandom, looping because a call may return fewer bytes than asked and
 * retrying when a signal interrupts it.
 */
#include "app/bridge/system_random.h"

#include <sys/random.h>

#include <cerrno>
#include <cstring>

namespace tarvik::app {

Status fill_system_random(unsigned char* out, std::size_t size) {
  std::size_t filled = 0;
  while (filled < size) {
    ssize_t n = getrandom(out + filled, size - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    filled += static_cast<std::size_t>(n);
  }
  return ok();
}

}  // namespace tarvik::app
