#pragma once

// Runs a program to completion (no shell), feeding standard input and capturing
// standard output and standard error.

#include <map>
#include <string>
#include <vector>

namespace tarvik::testing {

struct ProcessResult {
  int exit_code = -1;  // -1 when it could not be started or was killed
  std::string out;
  std::string err;
};

ProcessResult run_process(const std::vector<std::string>& argv, const std::string& input = {},
                          const std::map<std::string, std::string>& extra_env = {});

}  // namespace tarvik::testing
