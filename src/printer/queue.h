#pragma once

// A printer's spooler queue: listing it (also the job counter behind the device
// list and the spooler probe) and emptying it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "json/read.h"
#include "platform/platform.h"
#include "util/result.h"

namespace tarvik::printer {

// Also caps every job count derived from a listing.
constexpr std::uint32_t max_listed_jobs = 20;

struct QueueJob {
  std::uint32_t id = 0;
  std::string document_name;
  std::string status;
  std::uint32_t pages = 0;
};

json::Json to_json(const QueueJob& job);
json::Json to_json(const std::vector<QueueJob>& jobs);

// First matching rule wins: 0, printing, error, paused, paper out, retained,
// else the raw code.
std::string job_status_text(std::uint32_t status);
QueueJob queue_job_from(const platform::SpoolerJobInfo& info);

// At most max_listed_jobs jobs in the spooler's order; empty on any failure.
std::vector<QueueJob> list_queue(const std::string& printer_name, platform::Platform& platform);

Status clear_queue(const std::string& printer_name, platform::Platform& platform);

}  // namespace tarvik::printer
