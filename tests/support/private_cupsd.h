#pragma once

// A private CUPS daemon for one test (see private-cupsd.sh): started in a fresh
// temporary folder, CUPS_SERVER pointed at its socket while it lives, stopped and
// removed on destruction. Needs root and Debian's cups-daemon / cups-client.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarvik::testing {

struct QueueOptions {
  bool make_default = false;
  bool hold = false;  // disabled queue: submitted jobs stay pending
  bool no_cancel = false;  // the queue's policy refuses to cancel jobs
  bool refuse_documents = false;  // the policy lets jobs be created but refuses their documents
  std::string info;   // printer-info
  std::string model;  // make-and-model, through a filterless PPD
  std::string uri;    // device URI; default capture:/NAME
};

struct CapturedJob {
  std::string queue;
  int job_id = 0;
  std::string bytes;
};

class PrivateCupsd {
 public:
  PrivateCupsd();
  ~PrivateCupsd();
  PrivateCupsd(const PrivateCupsd&) = delete;
  PrivateCupsd& operator=(const PrivateCupsd&) = delete;

  bool ok() const { return running_; }
  const std::string& error() const { return error_; }
  const std::string& dir() const { return dir_; }
  std::string socket_path() const { return dir_ + "/cups.sock"; }

  bool add_queue(const std::string& name, const QueueOptions& options = {});
  // Submits `bytes` raw; returns the job id, or nullopt (see error()).
  std::optional<int> submit(const std::string& queue, const std::string& bytes, const std::string& title = {},
                            bool hold = false);
  // Runs a CUPS client tool against this daemon (lpstat, cupsenable, ...); its standard output.
  std::optional<std::string> run_tool(std::vector<std::string> argv);

  std::vector<CapturedJob> captured_jobs() const;
  // Waits until `n` jobs have reached the capture backend; false on time-out.
  bool wait_for_captures(std::size_t n, std::chrono::milliseconds timeout) const;

  static std::string script_path();

 private:
  std::optional<std::string> script(const std::vector<std::string>& args);

  std::string dir_;
  std::string error_;
  bool running_ = false;
  std::optional<std::string> saved_cups_server_;
};

}  // namespace tarvik::testing
