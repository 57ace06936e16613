#pragma once

// The prints under way, by the job id the caller gave them, so that a progress
// query or a cancel (commands of their own) can reach a run while it sends.
// An entry lives from the moment the print is handed to its printer's lane
// until the print command returns; nothing outlives a run.

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "printer/progress/print_progress.h"

namespace tarvik::printer {

class PrintRuns {
 public:
  // The run's record, made on first use; a print waiting its turn already has one.
  std::shared_ptr<PrintProgress> open(const std::string& job_id);
  void close(const std::string& job_id);
  std::shared_ptr<PrintProgress> find(const std::string& job_id) const;
  std::vector<ProgressSnapshot> snapshots() const;
  // Asks every run to stop at its next label boundary (the studio is closing).
  void cancel_all();

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::string, std::shared_ptr<PrintProgress>> runs_;
};

PrintRuns& print_runs();

// Registers a print for as long as it runs; a print without a job id gets a
// record of its own that no one else can see.
class RunRegistration {
 public:
  explicit RunRegistration(const std::string& job_id);
  ~RunRegistration();
  RunRegistration(const RunRegistration&) = delete;
  RunRegistration& operator=(const RunRegistration&) = delete;
  PrintProgress& progress() { return *progress_; }

 private:
  std::string job_id_;
  std::shared_ptr<PrintProgress> progress_;
};

}  // namespace tarvik::printer
