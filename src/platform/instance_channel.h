#pragma once

// How a second start of the studio reaches the one already running: a named
// meeting point that only processes of the same user can reach. The holder
// answers one-line requests; everyone else asks. Linux: a Unix socket in
// $XDG_RUNTIME_DIR/tarvik-print (a folder only its owner may enter). Windows: a
// named mutex for the claim and a named pipe only the user may open. Either way
// each peer's user is checked on both ends.

#include <functional>
#include <memory>
#include <string>

#include "util/result.h"

namespace tarvik::platform {

class InstanceListener {
 public:
  virtual ~InstanceListener() = default;
  // Readable when a peer is waiting; for an event loop to watch. -1 where the
  // system has no such descriptor (Windows): wait() instead.
  virtual int handle() const = 0;
  // Waits at most `timeout_ms` for a peer; true when one is waiting.
  virtual bool wait(int timeout_ms) = 0;
  // Takes one waiting peer, reads its request line and writes back `answer`'s
  // reply; false when there was none to answer. A peer of another user, or one
  // that sends nothing in time (a second start only checking that we live), gets nothing.
  virtual bool answer_one(const std::function<std::string(const std::string& request)>& answer) = 0;
};

// Takes `name` for this process. A null listener (not a failure) means another
// live process holds it; a failure means no meeting point could be made.
Result<std::unique_ptr<InstanceListener>> claim_instance(const std::string& name);

// Sends one request line to the process holding `name` and returns its reply line.
Result<std::string> ask_instance(const std::string& name, const std::string& request);

}  // namespace tarvik::platform
