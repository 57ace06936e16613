/*
 * Reads a printer's spooler queue into plain records and JSON, and empties it. list_queue opens
 * the printer, takes the raw job infos, turns each into a QueueJob through queue_job_from and
 * job_status_text, and to_json serialises the result. Listing hides failure behind an empty list,
 * while clear_queue reports it as text.
 */
#include "printer/queue.h"

#include <fmt/format.h>

namespace tarvik::printer {

namespace js = platform::job_status;

json::Json to_json(const QueueJob& job) {
  json::Json out = json::Json::object();
  out["id"] = job.id;
  out["document_name"] = job.document_name;
  out["status"] = job.status;
  out["pages"] = job.pages;
  return out;
}

json::Json to_json(const std::vector<QueueJob>& jobs) {
  json::Json out = json::Json::array();
  for (const auto& job : jobs) out.push_back(to_json(job));
  return out;
}

// The status is a set of bits, so the order of the tests decides: a job that is both printing and
// paused reads "Printing".
std::string job_status_text(std::uint32_t status) {
  if (status == 0) return "Queued / Pending";
  if (status & js::printing) return "Printing";
  if (status & js::error) return "Error / Blocked";
  if (status & js::paused) return "Paused";
  if (status & js::paper_out) return "Paper Out";
  if (status & js::retained) return "Retained / Stuck";
  return fmt::format("Status code: {}", status);
}

QueueJob queue_job_from(const platform::SpoolerJobInfo& info) {
  QueueJob job;
  job.id = info.id;
  job.document_name = info.document && !info.document->empty() ? *info.document : "Label Document";
  job.status = job_status_text(info.status);
  job.pages = info.total_pages;
  return job;
}

std::vector<QueueJob> list_queue(const std::string& printer_name, platform::Platform& platform) {
  auto printer = platform.spooler.open_printer(printer_name);
  if (!printer) return {};
  auto infos = printer->list_jobs(max_listed_jobs);
  // Closed before the result is looked at, so a failed listing does not leave the printer open.
  printer->close();
  std::vector<QueueJob> jobs;
  if (!infos) return jobs;
  for (const auto& info : *infos) {
    // The cap is applied again here, so it holds even if the spooler hands back more than it was
    // asked for.
    if (jobs.size() == max_listed_jobs) break;
    jobs.push_back(queue_job_from(info));
  }
  return jobs;
}

Status clear_queue(const std::string& printer_name, platform::Platform& platform) {
  auto outcome = platform.spooler.clear_queue(printer_name);
  switch (outcome.kind) {
    case platform::QueueClearOutcome::Kind::cleared:
      return ok();
    case platform::QueueClearOutcome::Kind::could_not_run:
      return fail(fmt::format("Failed to execute queue clear: {}", outcome.detail));
    case platform::QueueClearOutcome::Kind::returned_error:
      return fail(fmt::format("Queue clear returned error: {}", outcome.detail));
  }
  // Reached only if kind holds none of the listed values; it then counts as a failure to run.
  return fail(fmt::format("Failed to execute queue clear: {}", outcome.detail));
}

}  // namespace tarvik::printer
