#include "fuzz/request_head.h"

#include <string_view>

#include "app/serve/loopback_host.h"
#include "app/serve/request_head.h"
#include "app/serve/request_limits.h"

namespace tarvik::fuzz {

namespace {

// A head found whole is within its bound and ends with the blank line.
void check_head(std::string_view bytes, std::size_t max_head) {
  auto head = app::find_request_head(bytes, max_head);
  if (head.state != app::HeadState::complete) return;
  if (head.length > max_head || head.length > bytes.size() || head.length < 4 ||
      bytes.substr(head.length - 4, 4) != "\r\n\r\n" || bytes.substr(0, head.length - 2).find("\r\n\r\n") !=
                                                             std::string_view::npos)
    __builtin_trap();
}

}  // namespace

void run_request_head_input(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const app::RequestLimits limits;
  check_head(bytes, limits.max_head);
  // A small bound too, so that short inputs reach the refusal of a large head.
  check_head(bytes, 64);

  auto head = app::find_request_head(bytes, limits.max_head);
  std::string_view whole = head.state == app::HeadState::complete ? bytes.substr(0, head.length) : bytes;
  (void)app::is_own_host(app::header_values(whole, "Host"), 47321);
  std::string_view method = whole.substr(0, whole.find(' '));
  auto refusal = app::refuse_body(method, app::header_values(whole, "Content-Length"),
                                  app::header_values(whole, "Transfer-Encoding"), limits.max_body);
  if (refusal && (refusal->status < 400 || refusal->status > 499 || refusal->text.empty())) __builtin_trap();
}

}  // namespace tarvik::fuzz
