#include <asm/termbits.h>  // termios2 / BOTHER for rates without a B constant
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fmt/format.h>

#include "platform/linux/linux_platform.h"

// <asm/termbits.h> and <termios.h> cannot share a translation unit, so the
// termios calls are spelled as the ioctls they are.

namespace tarvik::platform::linux_impl {
namespace {

std::string system_text(int err) { return std::strerror(err); }

std::optional<speed_t> standard_speed(std::uint32_t baud) {
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    case 500000: return B500000;
    case 576000: return B576000;
    case 921600: return B921600;
    case 1000000: return B1000000;
    case 1152000: return B1152000;
    case 1500000: return B1500000;
    case 2000000: return B2000000;
    default: return std::nullopt;
  }
}

class PosixSerialPort final : public SerialPort {
 public:
  PosixSerialPort(int fd, std::chrono::milliseconds timeout) : fd_(fd), timeout_(timeout) {}
  ~PosixSerialPort() override {
    // After a failed write or flush the line does not drain; dropping what is still queued
    // keeps close() from waiting for it (up to 30 s on a UART). Never after success: on a
    // pseudo-terminal it would also drop bytes the other end has not read yet.
    if (stalled_) ::ioctl(fd_, TCFLSH, TCOFLUSH);
    ::ioctl(fd_, TIOCNXCL);
    ::close(fd_);  // also drops the flock
  }
  PosixSerialPort(const PosixSerialPort&) = delete;
  PosixSerialPort& operator=(const PosixSerialPort&) = delete;

  Status set_dtr(bool level) override { return set_line(TIOCM_DTR, level); }
  Status set_rts(bool level) override { return set_line(TIOCM_RTS, level); }

  Status write_all(const std::uint8_t* data, std::size_t size) override {
    auto deadline = std::chrono::steady_clock::now() + timeout_;
    std::size_t done = 0;
    while (done < size) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return stalled("write timed out");
      pollfd p{fd_, POLLOUT, 0};
      int r = ::poll(&p, 1, static_cast<int>(left.count()));
      if (r < 0) {
        if (errno == EINTR) continue;
        return stalled(system_text(errno));
      }
      if (r == 0) return stalled("write timed out");
      if (p.revents & (POLLERR | POLLNVAL)) return stalled(system_text(EIO));
      ssize_t n = ::write(fd_, data + done, size - done);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return stalled(system_text(errno));
      }
      done += static_cast<std::size_t>(n);
    }
    return ok();
  }

  // Waits until the output has left: first the queue, against the time-out (a stalled
  // line would hold tcdrain for ever), then tcdrain for the last bytes in the hardware.
  Status flush() override {
    auto deadline = std::chrono::steady_clock::now() + timeout_;
    for (;;) {
      int queued = 0;
      if (::ioctl(fd_, TIOCOUTQ, &queued) != 0 || queued <= 0) break;
      if (std::chrono::steady_clock::now() >= deadline) return stalled("flush timed out");
      ::usleep(2000);
    }
    while (::ioctl(fd_, TCSBRK, 1) != 0) {
      if (errno != EINTR) return stalled(system_text(errno));
    }
    return ok();
  }

  Result<Bytes> read(std::size_t max_bytes, std::chrono::milliseconds timeout) override {
    Bytes bytes(max_bytes);
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      auto ready = wait_for_input(fd_, deadline);
      if (!ready) return std::move(ready).take_error();
      if (*ready == 0) return Bytes{};
      if ((*ready & (POLLERR | POLLNVAL)) && !(*ready & POLLIN)) return fail(system_text(EIO));
      ssize_t n = ::read(fd_, bytes.data(), max_bytes);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return fail(system_text(errno));
      }
      if (n == 0) {
        // With VMIN and VTIME at 0 a tty may report readiness and then have nothing.
        if (std::chrono::steady_clock::now() >= deadline) return Bytes{};
        ::usleep(2000);
        continue;
      }
      bytes.resize(static_cast<std::size_t>(n));
      return bytes;
    }
  }

 private:
  Status set_line(int bit, bool level) {
    if (::ioctl(fd_, level ? TIOCMBIS : TIOCMBIC, &bit) != 0) return fail(system_text(errno));
    return ok();
  }

  Status stalled(std::string text) {
    stalled_ = true;
    return fail(std::move(text));
  }

  int fd_;
  std::chrono::milliseconds timeout_;
  bool stalled_ = false;
};

}  // namespace

Result<std::unique_ptr<SerialPort>> PosixSerial::open(const std::string& name, const SerialSettings& settings) {
  int fd = ::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(system_text(errno));
  auto fail_with = [fd](std::string text) {
    ::close(fd);
    return fail(std::move(text));
  };

  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail_with(system_text(errno));
  termios2 tio{};
  if (!S_ISCHR(st.st_mode) || ::ioctl(fd, TCGETS2, &tio) != 0)
    return fail_with(fmt::format("{} is not a serial port", name));

  // Another process holding the port (its own lock or exclusive mode) makes us fail
  // rather than interleave bytes with it.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return fail_with(errno == EWOULDBLOCK ? fmt::format("{} is in use by another program", name)
                                          : system_text(errno));
  // Root passes straight through another holder's TIOCEXCL, so look at it as well.
  int exclusive = 0;
  if (::ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive)
    return fail_with(fmt::format("{} is in use by another program", name));
  if (::ioctl(fd, TIOCEXCL) != 0) return fail_with(system_text(errno));

  tio.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | (CBAUD << IBSHIFT));
  tio.c_cflag |= CS8 | CREAD | CLOCAL;
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (auto speed = standard_speed(settings.baud_rate)) {
    tio.c_cflag |= *speed;
    tio.c_ispeed = tio.c_ospeed = settings.baud_rate;
  } else {
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = tio.c_ospeed = settings.baud_rate;
  }
  if (::ioctl(fd, TCSETS2, &tio) != 0)
    return fail_with(fmt::format("cannot set {} baud on {}: {}", settings.baud_rate, name, system_text(errno)));

  // The descriptor stays non-blocking: write_all waits with poll, so the time-out holds
  // even when the line stalls in the middle of a write.
  return std::unique_ptr<SerialPort>(std::make_unique<PosixSerialPort>(fd, settings.timeout));
}

}  // namespace tarvik::platform::linux_impl
