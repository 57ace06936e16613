/*
 * Lets one process claim a name by listening on a Unix socket, and lets others send it requests.
 * claim_instance and ask_instance build the same path through socket_address, so both sides meet
 * in one private folder. Each exchange takes one connection: the asker writes a line, answer_one
 * reads it, runs the callback and writes one line back. The newline is the only framing, so
 * neither a request nor a reply may contain one. Both sides check the peer's user before any data
 * passes.
 */
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/instance_channel.h"

namespace tarvik::platform {
namespace {

// A label file travels in a request; far above any real one.
constexpr std::size_t max_line = 64u * 1024 * 1024;
// Counted anew for each wait, so it bounds the peer's silence and not the length of a whole
// exchange.
constexpr int peer_timeout_ms = 3000;

std::string system_text(int error) { return std::strerror(error); }

// $XDG_RUNTIME_DIR/tarvik-print, else /tmp/tarvik-print-UID; either way a folder
// of ours that nobody else may enter (one made by someone else is refused).
Result<std::string> meeting_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string folder = runtime && *runtime ? std::string(runtime) + "/tarvik-print"
                                           : "/tmp/tarvik-print-" + std::to_string(::geteuid());
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    return fail("cannot make " + folder + ": " + system_text(errno));
  struct stat st{};
  if (::lstat(folder.c_str(), &st) != 0) return fail("cannot read " + folder + ": " + system_text(errno));
  // lstat does not follow a symbolic link, so a link under this name fails the directory test. Any
  // group or other permission bit refuses the folder: 0755 & 077 leaves 055, while 0700 leaves 0.
  if (!S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
    return fail(folder + " is not a private folder of this user");
  return folder;
}

Result<sockaddr_un> socket_address(const std::string& name) {
  auto folder = meeting_folder();
  if (!folder) return std::move(folder).take_error();
  std::string path = folder.value() + "/" + name + ".sock";
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The >= keeps room for the terminating zero that the copy below includes: with a 108-byte
  // sun_path, 107 characters fit and 108 do not.
  if (path.size() >= sizeof address.sun_path) return fail("the socket path " + path + " is too long");
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

bool same_user(int fd) {
  ucred peer{};
  socklen_t length = sizeof peer;
  return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == ::geteuid();
}

// False on a timeout, on a poll error, or when only other events such as a hang-up are reported.
bool wait_for(int fd, short events) {
  pollfd p{fd, events, 0};
  int n;
  while ((n = ::poll(&p, 1, peer_timeout_ms)) < 0 && errno == EINTR) {
  }
  return n == 1 && (p.revents & events);
}

bool write_line(int fd, std::string line) {
  line += '\n';
  std::size_t sent = 0;
  while (sent < line.size()) {
    if (!wait_for(fd, POLLOUT)) return false;
    // send may take only part of the line, so the loop goes on from `sent`. MSG_NOSIGNAL turns a
    // vanished peer into an error return; otherwise SIGPIPE could end the process.
    ssize_t n = ::send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

// Bytes after the first newline are dropped, which fits one line per direction. A peer that closes
// before sending a newline gives false, even if part of a line arrived.
bool read_line(int fd, std::string& line) {
  char buffer[65536];
  while (line.size() < max_line) {
    if (!wait_for(fd, POLLIN)) return false;
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    line.append(buffer, static_cast<std::size_t>(n));
    if (auto end = line.find('\n'); end != std::string::npos) {
      line.resize(end);
      return true;
    }
  }
  return false;
}

// -1 with errno set when nobody listens there.
int connect_to(const sockaddr_un& address) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // close may overwrite errno, and callers need the reason connect failed.
    int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

class SocketListener final : public InstanceListener {
 public:
  SocketListener(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  // The path goes before the descriptor: closing first would let another process find a dead
  // socket, replace it, and then lose its new file to this unlink.
  ~SocketListener() override {
    ::unlink(path_.c_str());
    ::close(fd_);
  }
  int handle() const override { return fd_; }

  bool wait(int timeout_ms) override {
    pollfd p{fd_, POLLIN, 0};
    return ::poll(&p, 1, timeout_ms) == 1 && (p.revents & POLLIN);
  }

  bool answer_one(const std::function<std::string(const std::string&)>& answer) override {
    int peer = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (peer < 0) return false;
    std::string request;
    // The order matters: the callback runs only after a full line from the same user. A false
    // result can still follow a callback that ran, when its reply could not be written.
    bool answered = same_user(peer) && read_line(peer, request) && write_line(peer, answer(request));
    ::close(peer);
    return answered;
  }

 private:
  int fd_;
  std::string path_;
};

}  // namespace

// Success has two forms: a listener when the name is now ours, and a null pointer when another
// process already answers there.
Result<std::unique_ptr<InstanceListener>> claim_instance(const std::string& name) {
  auto address = socket_address(name);
  if (!address) return std::move(address).take_error();
  const sockaddr_un& at = address.value();
  // The first round may only clear away a dead socket file; the second then binds in its place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return fail("cannot make a socket: " + system_text(errno));
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0 && ::listen(fd, 8) == 0)
      return std::unique_ptr<InstanceListener>(std::make_unique<SocketListener>(fd, at.sun_path));
    int error = errno;
    ::close(fd);
    if (error != EADDRINUSE) return fail(std::string("cannot listen on ") + at.sun_path + ": " + system_text(error));
    // EADDRINUSE says only that the file exists; connecting tells a live listener from a leftover.
    int other = connect_to(at);
    if (other >= 0) {
      ::close(other);
      return std::unique_ptr<InstanceListener>();
    }
    // Left behind by a process that ended without cleaning up.
    if (errno == ECONNREFUSED) ::unlink(at.sun_path);
  }
  return fail(std::string("cannot listen on ") + at.sun_path + ": " + system_text(EADDRINUSE));
}

Result<std::string> ask_instance(const std::string& name, const std::string& request) {
  auto address = socket_address(name);
  if (!address) return std::move(address).take_error();
  int fd = connect_to(address.value());
  if (fd < 0) return fail("no running studio answers: " + system_text(errno));
  std::string reply;
  bool answered = same_user(fd) && write_line(fd, request) && read_line(fd, reply);
  ::close(fd);
  if (!answered) return fail("the running studio did not answer");
  return reply;
}

}  // namespace tarvik::platform
