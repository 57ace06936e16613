#include "fuzz/bridge_input.h"

#include <string_view>

#include "app/bridge/bridge_call.h"
#include "support/fake_platform.h"

namespace tarvik::fuzz {

namespace {

// Serial delivery and probing pace their writes with real sleeps (up to seconds
// per input); their argument reading and compiling are the same as for the
// other targets, which the fuzzer reaches instead.
bool names_a_serial_target(const json::Json& args) {
  auto target = args.find("target");
  if (target == args.end()) return false;
  if (target->is_object()) {
    auto type = target->find("type");
    return type != target->end() && type->is_string() && type->get<std::string>() == "serial";
  }
  return target->is_array() && !target->empty() && (*target)[0].is_string() &&
         (*target)[0].get<std::string>() == "serial";
}

}  // namespace

void run_bridge_input(const std::uint8_t* data, std::size_t size) {
  auto call = app::parse_bridge_call(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!call) return;
  if (names_a_serial_target(call->args)) return;
  testing::FakePlatform fake;
  fake.spooler.queues["Label"];
  app::Opener opener([](const std::string&) { return ok(); }, [](const std::string&) { return ok(); });
  auto result = app::run_bridge_call(*call, fake.platform, opener);
  (void)app::answer_envelope(result);
}

}  // namespace tarvik::fuzz
