#pragma once

// How far one print has gone. The thread that sends writes it at label (or
// piece) boundaries; progress queries and cancels reach it from other threads,
// so every field is atomic and nothing here ever blocks the sender.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "json/read.h"

namespace tarvik::printer {

struct ProgressSnapshot {
  std::string job_id;
  bool started = false;
  // Labels are counted for a run of labels only; a single job counts bytes.
  std::optional<std::size_t> labels_sent;
  std::optional<std::size_t> labels_total;
  std::size_t bytes_sent = 0;
  std::size_t bytes_total = 0;
  double bytes_per_second = 0;
  std::optional<double> seconds_left;  // absent until a rate is known
  bool cancelling = false;
};

json::Json to_json(const ProgressSnapshot& snapshot);

class PrintProgress {
 public:
  explicit PrintProgress(std::string job_id = {}) : job_id_(std::move(job_id)) {}

  // The run begins sending; `labels_total` 0 means a single job counted in bytes.
  void start(std::size_t labels_total, std::size_t bytes_total);
  void sent(std::size_t labels, std::size_t bytes);

  void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
  bool cancel_requested() const { return cancelled_.load(std::memory_order_relaxed); }

  std::size_t labels_sent() const { return labels_sent_.load(std::memory_order_relaxed); }
  std::size_t labels_total() const { return labels_total_.load(std::memory_order_relaxed); }
  std::size_t bytes_sent() const { return bytes_sent_.load(std::memory_order_relaxed); }
  std::size_t bytes_total() const { return bytes_total_.load(std::memory_order_relaxed); }

  ProgressSnapshot snapshot() const;

 private:
  using Clock = std::chrono::steady_clock;

  std::string job_id_;
  std::atomic<bool> started_{false};
  std::atomic<bool> cancelled_{false};
  std::atomic<std::size_t> labels_sent_{0};
  std::atomic<std::size_t> labels_total_{0};
  std::atomic<std::size_t> bytes_sent_{0};
  std::atomic<std::size_t> bytes_total_{0};
  std::atomic<Clock::rep> started_at_{0};
};

// "1 000 000": groups of three digits parted by a space, as the progress and
// cancel texts write counts.
std::string grouped(std::size_t n);

// "Printing cancelled after 340 of 1 000 labels." or, for a single job,
// "Printing cancelled after 4 096 of 1 100 000 bytes."
std::string cancelled_text(const PrintProgress& progress);
// What a run that failed part-way adds to the delivery's text, so the user
// knows where to resume: "Printing stopped after 340 of 1 000 labels."
std::string stopped_text(const PrintProgress& progress);

}  // namespace tarvik::printer
