#pragma once

// Two linked pseudo-terminals from socat ("pty,raw,echo=0" on both sides): what a
// program writes to one end arrives on the other. Stands in for a serial printer.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace tarvik::testing {

class PtyPair {
 public:
  // Starts socat with links in a fresh temporary folder; ok() tells whether both appeared.
  PtyPair();
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // The end the code under test opens, and the end the test reads from (symlinks).
  const std::string& device() const { return a_; }
  const std::string& peer() const { return b_; }

  // Reads from the peer until `expected` bytes arrived or `timeout` passed.
  std::string read_peer(std::size_t expected, std::chrono::milliseconds timeout);

  // The output speed currently configured on `path` (termios2, so any rate shows).
  static std::optional<std::uint32_t> output_baud(const std::string& path);

  void stop();

 private:
  std::string dir_, a_, b_, error_;
  pid_t pid_ = -1;
  int peer_fd_ = -1;
  bool ok_ = false;
};

}  // namespace tarvik::testing
