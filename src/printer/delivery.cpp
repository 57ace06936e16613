/*
 * Delivers a job through a device's channel, either straight on or cut into paced chunks.
 * open_raw_stream opens the channel and wraps it in a DeviceStream with the device's pacing;
 * deliver_raw is one such stream opened, written once and finished. The channel pointer doubles as
 * the open flag: a failed send or an ended job drops it, and later calls get the closed-stream
 * error.
 */
#include "printer/delivery.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include "printer/device/device.h"

namespace tarvik::printer {

namespace {

using namespace std::chrono_literals;

constexpr OpenTimes job_times{5s, 8000ms};

Status closed_stream() { return fail("The print job was already ended."); }

class DeviceStream final : public RawStream {
 public:
  DeviceStream(std::unique_ptr<Channel> channel, std::optional<Pacing> pacing)
      : channel_(std::move(channel)), pacing_(pacing) {
    if (pacing_) pending_.reserve(pacing_->chunk);
  }

  Status write(std::span<const std::uint8_t> bytes) override {
    if (!channel_) return closed_stream();
    if (pacing_) return write_paced(bytes);
    return send(bytes);
  }

  Status finish() override { return end(&Channel::finish); }
  Status finish_early() override { return end(&Channel::finish_early); }

 private:
  // A piece's tail waits for the next piece so that every chunk but the last
  // is whole.
  Status write_paced(std::span<const std::uint8_t> bytes) {
    // Between calls pending_ holds less than one chunk. With a chunk of 128, writing 100 bytes
    // holds them all; writing 200 more takes 28 to send the first chunk, sends another 128 and
    // holds 44.
    const std::size_t chunk = pacing_->chunk;
    if (!pending_.empty()) {
      auto take = std::min(chunk - pending_.size(), bytes.size());
      pending_.insert(pending_.end(), bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(take));
      bytes = bytes.subspan(take);
      if (pending_.size() < chunk) return ok();
      auto sent = send_chunk(pending_);
      pending_.clear();
      if (!sent) return sent;
    }
    while (bytes.size() >= chunk) {
      auto sent = send_chunk(bytes.first(chunk));
      if (!sent) return sent;
      bytes = bytes.subspan(chunk);
    }
    pending_.assign(bytes.begin(), bytes.end());
    return ok();
  }

  // The pause follows the last chunk too, so the channel is finished only after it.
  Status send_chunk(std::span<const std::uint8_t> chunk) {
    auto sent = send(chunk);
    if (sent) std::this_thread::sleep_for(pacing_->pause);
    return sent;
  }

  // Dropping the channel on failure releases the printer at once and closes the stream.
  Status send(std::span<const std::uint8_t> bytes) {
    auto sent = channel_->write(bytes);
    if (!sent) channel_.reset();
    return sent;
  }

  // `how` picks finish or finish_early. The held tail goes out first, and if that fails send has
  // already dropped the channel. Without pacing pending_ stays empty, so send_chunk never reads an
  // absent pacing_.
  Status end(Status (Channel::*how)()) {
    if (!channel_) return closed_stream();
    if (!pending_.empty()) {
      auto sent = send_chunk(pending_);
      if (!sent) return sent;
    }
    auto ended = ((*channel_).*how)();
    channel_.reset();
    return ended;
  }

  std::unique_ptr<Channel> channel_;
  std::optional<Pacing> pacing_;
  std::vector<std::uint8_t> pending_;
};

}  // namespace

Result<std::unique_ptr<RawStream>> open_raw_stream(Device& device, std::size_t total_size,
                                                   platform::Platform& platform) {
  auto channel = device.open(platform, job_times, total_size);
  if (!channel) return std::move(channel).take_error();
  return std::unique_ptr<RawStream>(std::make_unique<DeviceStream>(std::move(channel).value(), device.pacing()));
}

Result<std::unique_ptr<RawStream>> open_raw_stream(const PrintTarget& target, std::size_t total_size,
                                                   platform::Platform& platform) {
  // The Device is destroyed when this statement ends, so a channel must not refer back to it.
  return open_raw_stream(*make_device(target), total_size, platform);
}

Status deliver_raw(const PrintTarget& target, std::span<const std::uint8_t> bytes, platform::Platform& platform) {
  auto stream = open_raw_stream(target, bytes.size(), platform);
  if (!stream) return std::move(stream).take_error();
  auto written = (*stream)->write(bytes);
  if (!written) return written;
  return (*stream)->finish();
}

}  // namespace tarvik::printer
