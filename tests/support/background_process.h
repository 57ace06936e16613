#pragma once

// A program running beside a test (no shell): its standard output is read line
// by line; it is stopped with SIGTERM when the test ends.

#include <chrono>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace tarvik::testing {

class BackgroundProcess {
 public:
  explicit BackgroundProcess(const std::vector<std::string>& argv);
  ~BackgroundProcess();
  BackgroundProcess(const BackgroundProcess&) = delete;
  BackgroundProcess& operator=(const BackgroundProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The next line of standard output, without its line end; nullopt on time-out or end.
  std::optional<std::string> read_line(std::chrono::milliseconds timeout);
  // Every line received so far, joined, for failure messages.
  const std::string& seen() const { return seen_; }
  void stop();

 private:
  pid_t pid_ = -1;
  int out_fd_ = -1;
  std::string buffer_;
  std::string seen_;
};

}  // namespace tarvik::testing
