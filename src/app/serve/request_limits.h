#pragma once

// The bounds browser mode holds every connection to, whoever opened it: how
// long and how large a request's head may be, how long a connection may wait
// for its next request, how many may wait at once, and how large a body is
// taken. Each is answered with a plain refusal, never a wait.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik::app {

struct RequestLimits {
  // The request line and header lines, from a connection's first byte or its
  // previous answer; a browser sends them in one piece.
  std::chrono::milliseconds head_deadline{5000};
  std::size_t max_head = 32 * 1024;
  // A kept-alive connection's wait for its next request.
  std::chrono::milliseconds keep_alive{2000};
  std::size_t max_kept_alive_requests = 100;
  // Connections still short of a whole head, or closing; one more sends the
  // longest-waiting away.
  std::size_t max_waiting = 256;
  // Whole requests waiting for a free worker (all of them busy, calls waiting
  // their turn on the command thread); one more is answered 503.
  std::size_t max_queued = 256;
  // After a last answer, what the peer still sends is read and dropped for a
  // while, so that the answer is not lost to a reset.
  std::chrono::milliseconds linger{1000};
  std::size_t max_linger_bytes = 4 * 1024 * 1024;
  // Room for the label library the front end stores in one call, pictures of up
  // to 10 MB each included (a dozen of them as base64), and still a bound.
  std::size_t max_body = 256 * 1024 * 1024;
};

// A refusal before any of a request's body is read.
struct BodyRefusal {
  int status;
  std::string text;
};

// Whether a request's body is taken, from its headers as sent: either one
// Content-Length of at most `max_body`, or "Transfer-Encoding: chunked" alone
// (whose reading stops past `max_body`). A POST must say which: without
// either its body would be read until the connection closes.
std::optional<BodyRefusal> refuse_body(std::string_view method, const std::vector<std::string_view>& content_lengths,
                                       const std::vector<std::string_view>& transfer_encodings, std::size_t max_body);

// The refusal of a body found larger than `max_body` while it is read.
BodyRefusal body_too_large(std::size_t max_body);

}  // namespace tarvik::app
