/*
 * Maps job ids to shared progress records under one mutex, so that a print and the threads asking
 * about it meet on the same object. A registration opens the entry when built and erases it when
 * destroyed; a record found earlier stays valid after that, since its finder shares ownership.
 */
#include "printer/progress/print_runs.h"

namespace tarvik::printer {

std::shared_ptr<PrintProgress> PrintRuns::open(const std::string& job_id) {
  std::lock_guard lock(mutex_);
  // A new id gets a null pointer here, filled below; an id already open yields its existing
  // record.
  auto& run = runs_[job_id];
  if (!run) run = std::make_shared<PrintProgress>(job_id);
  return run;
}

void PrintRuns::close(const std::string& job_id) {
  std::lock_guard lock(mutex_);
  runs_.erase(job_id);
}

std::shared_ptr<PrintProgress> PrintRuns::find(const std::string& job_id) const {
  std::lock_guard lock(mutex_);
  auto it = runs_.find(job_id);
  return it == runs_.end() ? nullptr : it->second;
}

std::vector<ProgressSnapshot> PrintRuns::snapshots() const {
  std::lock_guard lock(mutex_);
  std::vector<ProgressSnapshot> out;
  out.reserve(runs_.size());
  for (const auto& [id, run] : runs_) out.push_back(run->snapshot());
  return out;
}

void PrintRuns::cancel_all() {
  std::lock_guard lock(mutex_);
  for (const auto& [id, run] : runs_) run->cancel();
}

PrintRuns& print_runs() {
  static PrintRuns runs;
  return runs;
}

RunRegistration::RunRegistration(const std::string& job_id) : job_id_(job_id) {
  progress_ = job_id_.empty() ? std::make_shared<PrintProgress>() : print_runs().open(job_id_);
}

RunRegistration::~RunRegistration() {
  if (!job_id_.empty()) print_runs().close(job_id_);
}

}  // namespace tarvik::printer
