// libFuzzer entry: scripts/fuzz.sh builds and runs it. Every input is taken
// as a page's call, as a job a TSPL and a ZPL printer receive, and as what a
// browser-mode connection sent.
#include "fuzz/bridge_input.h"
#include "fuzz/request_head.h"
#include "fuzz/tspl_job.h"
#include "fuzz/zpl_job.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvik::fuzz::run_bridge_input(data, size);
  tarvik::fuzz::run_tspl_job_input(data, size);
  tarvik::fuzz::run_zpl_job_input(data, size);
  tarvik::fuzz::run_request_head_input(data, size);
  return 0;
}
