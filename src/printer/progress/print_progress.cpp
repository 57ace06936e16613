/*
 * Keeps the counters of one print and turns them into a snapshot, JSON and the sentences for a run
 * that ended early. The sender calls `start` before `sent`; other threads take snapshots
 * meanwhile. Each counter is read by itself, so the figures in one snapshot may stem from slightly
 * different moments.
 */
#include "printer/progress/print_progress.h"

#include <fmt/format.h>

namespace tarvik::printer {

void PrintProgress::start(std::size_t labels_total, std::size_t bytes_total) {
  labels_total_.store(labels_total, std::memory_order_relaxed);
  bytes_total_.store(bytes_total, std::memory_order_relaxed);
  started_at_.store(Clock::now().time_since_epoch().count(), std::memory_order_relaxed);
  // Stored last and with release, to pair with the acquire load in `snapshot`: a reader that sees
  // true also sees the totals and start time stored above.
  started_.store(true, std::memory_order_release);
}

void PrintProgress::sent(std::size_t labels, std::size_t bytes) {
  if (labels) labels_sent_.fetch_add(labels, std::memory_order_relaxed);
  bytes_sent_.fetch_add(bytes, std::memory_order_relaxed);
}

ProgressSnapshot PrintProgress::snapshot() const {
  ProgressSnapshot s;
  s.job_id = job_id_;
  s.started = started_.load(std::memory_order_acquire);
  s.cancelling = cancel_requested();
  // A run still waiting shows only its id and whether a cancel was asked for, which can happen
  // before the start.
  if (!s.started) return s;
  s.bytes_sent = bytes_sent();
  s.bytes_total = bytes_total();
  // Both label fields are set together or not at all; `progress_line` checks only the total before
  // it reads both.
  if (auto total = labels_total(); total > 0) {
    s.labels_total = total;
    s.labels_sent = labels_sent();
  }
  auto began = Clock::time_point(Clock::duration(started_at_.load(std::memory_order_relaxed)));
  double seconds = std::chrono::duration<double>(Clock::now() - began).count();
  // Under a quarter of a second says nothing about a printer's pace yet.
  if (seconds >= 0.25 && s.bytes_sent > 0) {
    s.bytes_per_second = static_cast<double>(s.bytes_sent) / seconds;
    // 4096 of 12288 bytes in 2 s give 2048 bytes/s and 4 s left. The min keeps the unsigned
    // subtraction from wrapping if more was sent than announced.
    s.seconds_left = static_cast<double>(s.bytes_total - std::min(s.bytes_sent, s.bytes_total)) / s.bytes_per_second;
  }
  return s;
}

json::Json to_json(const ProgressSnapshot& s) {
  json::Json out = json::Json::object();
  out["jobId"] = s.job_id;
  out["started"] = s.started;
  out["labelsSent"] = s.labels_sent ? json::Json(*s.labels_sent) : json::Json(nullptr);
  out["labelsTotal"] = s.labels_total ? json::Json(*s.labels_total) : json::Json(nullptr);
  out["bytesSent"] = s.bytes_sent;
  out["bytesTotal"] = s.bytes_total;
  out["bytesPerSecond"] = s.bytes_per_second;
  out["secondsLeft"] = s.seconds_left ? json::Json(*s.seconds_left) : json::Json(nullptr);
  out["cancelling"] = s.cancelling;
  return out;
}

std::string grouped(std::size_t n) {
  std::string digits = std::to_string(n);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A space goes in where the digits still to come are a multiple of three: 12345 is parted at i
    // = 2. Testing i > 0 keeps 123 from starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ' ';
    out += digits[i];
  }
  return out;
}

namespace {

std::string how_far(const PrintProgress& p) {
  if (p.labels_total() > 0) return fmt::format("{} of {} labels", grouped(p.labels_sent()), grouped(p.labels_total()));
  return fmt::format("{} of {} bytes", grouped(p.bytes_sent()), grouped(p.bytes_total()));
}

}  // namespace

std::string cancelled_text(const PrintProgress& progress) {
  return fmt::format("Printing cancelled after {}.", how_far(progress));
}

std::string stopped_text(const PrintProgress& progress) {
  return fmt::format("Printing stopped after {}.", how_far(progress));
}

}  // namespace tarvik::printer
