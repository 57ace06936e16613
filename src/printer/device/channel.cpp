/*
 * Puts a question to a printer over its channel and gathers the reply from as many reads as it
 * takes, all under one deadline.
 */
#include "printer/device/channel.h"

namespace tarvik::printer {

namespace {

using AskClock = std::chrono::steady_clock;

constexpr std::size_t max_question_answer = 512;

}  // namespace

// Only a failed write is an error. A time-out, failed read or full buffer returns what has
// arrived, perhaps nothing, so callers must judge the answer themselves.
Result<std::string> Channel::ask(std::string_view question, std::chrono::milliseconds wait,
                                 const std::function<bool(const std::string&)>& complete) {
  auto sent = write({reinterpret_cast<const std::uint8_t*>(question.data()), question.size()});
  if (!sent) return std::move(sent).take_error();
  std::string answer;
  const auto deadline = AskClock::now() + wait;
  while (!complete(answer) && answer.size() < max_question_answer) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - AskClock::now());
    if (left <= std::chrono::milliseconds(0)) break;
    auto got = read(max_question_answer - answer.size(), left);
    if (!got || got->empty()) break;
    answer.append(got->begin(), got->end());
  }
  return answer;
}

}  // namespace tarvik::printer
