/*
 * Waits until a descriptor has something to report or a deadline passes, which gives 0.
 */
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {

Result<short> wait_for_input(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    // Worked out anew each turn, so signals cannot lengthen the wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd p{fd, POLLIN, 0};
    // A passed deadline becomes 0, a mere check; a negative time-out would wait without end.
    int r = ::poll(&p, 1, static_cast<int>(std::max<std::int64_t>(left.count(), 0)));
    if (r > 0) return p.revents;
    if (r == 0) return short{0};
    if (errno != EINTR) return fail(std::strerror(errno));
  }
}

}  // namespace tarvik::platform::linux_impl
