/*
 * Runs socat as a child process that joins two pseudo-terminals, and holds one end open so a test
 * can read what was written to the other. The constructor makes the folder, starts the child,
 * waits for both links and opens the peer; a failing step leaves its reason in error_ and ok_
 * false. read_peer needs the descriptor opened there, while output_baud is static and works on any
 * path. stop() releases whatever was acquired, and the destructor calls it too.
 */
#include "support/pty_pair.h"

#include <asm/termbits.h>  // termios2; <termios.h> cannot share this file
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

extern char** environ;

namespace tarvik::testing {
namespace fs = std::filesystem;

PtyPair::PtyPair() {
  std::string pattern = (fs::temp_directory_path() / "tarvik-pty.XXXXXX").string();
  // mkdtemp fills in the X's in place, so pattern holds the real name afterwards. dir_ is set only
  // on success, which leaves stop() no folder to remove otherwise.
  if (mkdtemp(pattern.data()) == nullptr) {
    error_ = std::strerror(errno);
    return;
  }
  dir_ = pattern;
  a_ = dir_ + "/device";
  b_ = dir_ + "/peer";
  std::vector<std::string> argv{"socat", "-d", "-d", "pty,raw,echo=0,link=" + a_, "pty,raw,echo=0,link=" + b_};
  std::vector<char*> args;
  // The pointers reach into the strings of argv, so argv must stay unchanged until the spawn.
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  std::string log = dir_ + "/socat.log";
  posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int rc = posix_spawnp(&pid_, "socat", &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    pid_ = -1;
    error_ = std::string("cannot start socat: ") + std::strerror(rc);
    return;
  }
  // The links appear once socat has made both pseudo-terminals.
  for (int i = 0; i < 100; ++i) {
    std::error_code ec;
    if (fs::exists(a_, ec) && fs::exists(b_, ec)) break;
    // At 100 tries of 20 ms, the wait lasts about two seconds at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (!fs::exists(a_) || !fs::exists(b_)) {
    error_ = "socat did not create its pseudo-terminals";
    return;
  }
  peer_fd_ = open(b_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (peer_fd_ < 0) {
    error_ = std::string("cannot open the peer end: ") + std::strerror(errno);
    return;
  }
  ok_ = true;
}

PtyPair::~PtyPair() { stop(); }

std::string PtyPair::read_peer(std::size_t expected, std::chrono::milliseconds timeout) {
  std::string out;
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (out.size() < expected) {
    // The remaining time is worked out anew each round, so partial reads and interrupted polls do
    // not extend the deadline.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd p{peer_fd_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
    char buf[4096];
    ssize_t n = read(peer_fd_, buf, sizeof buf);
    if (n > 0) out.append(buf, static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<std::uint32_t> PtyPair::output_baud(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  termios2 tio{};
  int rc = ioctl(fd, TCGETS2, &tio);
  close(fd);
  if (rc != 0) return std::nullopt;
  return tio.c_ospeed;
}

// Each step resets its own field, so a second call finds nothing left to do.
void PtyPair::stop() {
  if (peer_fd_ >= 0) {
    close(peer_fd_);
    peer_fd_ = -1;
  }
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  if (!dir_.empty()) {
    std::error_code ec;
    fs::remove_all(dir_, ec);
    dir_.clear();
  }
  ok_ = false;
}

}  // namespace tarvik::testing
