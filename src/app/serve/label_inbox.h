#pragma once

// Label files waiting for the page of a window around browser mode: the one
// named when the studio started, and those later starts hand over. A page has
// no channel the host can push on, so it takes them: those waiting when the
// page loads come with it, later ones when it asks.

#include <mutex>
#include <utility>
#include <vector>

#include "app/instance/studio_instance.h"

namespace tarvik::app {

class LabelInbox {
 public:
  void put(LabelFileArg label) {
    std::lock_guard lock(mutex_);
    waiting_.push_back(std::move(label));
  }
  // Each file is taken once, by whichever page asks first.
  std::vector<LabelFileArg> take_all() {
    std::lock_guard lock(mutex_);
    return std::exchange(waiting_, {});
  }

 private:
  std::mutex mutex_;
  std::vector<LabelFileArg> waiting_;
};

}  // namespace tarvik::app
