// libFuzzer entry: scripts/fuzz.sh builds and runs it.
#include "fuzz/bridge_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvik::fuzz::run_bridge_input(data, size);
  return 0;
}
