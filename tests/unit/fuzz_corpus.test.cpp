// The fuzz target's corpus (its seeds from the test fixtures, and every input
// that once crashed it) fed through the same entries, once, on every test run:
// as a page's call, as a job a printer receives, and as what a browser-mode
// connection sent.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz/bridge_input.h"
#include "fuzz/request_head.h"
#include "fuzz/tspl_job.h"
#include "fuzz/zpl_job.h"

namespace tarvik::fuzz {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputRunsThroughTheBridgeAndThePrinterWithoutFault) {
  std::size_t inputs = 0;
  for (const char* folder : {"corpus", "crashes"}) {
    fs::path dir = fs::path(TARVIK_SOURCE_DIR) / "tests" / "fuzz" / folder;
    if (!fs::is_directory(dir)) continue;
    for (const auto& entry : fs::directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      SCOPED_TRACE(entry.path().string());
      std::ifstream in(entry.path(), std::ios::binary);
      std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
      run_bridge_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      run_tspl_job_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      run_zpl_job_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      run_request_head_input(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0u) << "the seed corpus is missing";
}

}  // namespace
}  // namespace tarvik::fuzz
