#include <gtest/gtest.h>

#include "support/process.h"

namespace tarvik {
namespace {

using testing::run_process;

struct InvokeCase {
  const char* name;
  std::vector<std::string> args;
  std::string input;
  int exit_code;
  std::string out;  // exact standard output; empty: not checked
};

class Invoke : public ::testing::TestWithParam<InvokeCase> {};

TEST_P(Invoke, ExitCodeAndOutput) {
  const auto& c = GetParam();
  std::vector<std::string> argv = {TARVIK_PRINT_EXE, "invoke"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  auto r = run_process(argv, c.input);
  EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
  if (!c.out.empty()) EXPECT_EQ(r.out, c.out);
  if (c.exit_code == 2) EXPECT_FALSE(r.err.empty()) << "a usage error explains itself";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Invoke,
    ::testing::Values(
        InvokeCase{"unknown_command", {"print_everything", "{}"}, "", 1, "\"Command print_everything not found\"\n"},
        InvokeCase{"arguments_not_an_object", {"print_raw", "[1,2]"}, "", 2, ""},
        InvokeCase{"arguments_not_json", {"print_raw", "{target:"}, "", 2, ""},
        InvokeCase{"no_command", {}, "", 2, ""},
        InvokeCase{"arguments_from_standard_input",
                   {"feed_label", "-"},
                   R"({"target":{"type":"tcp","ip":"printer.invalid","port":9100}})",
                   1,
                   "\"Could not find the printer 'printer.invalid'\"\n"},
        InvokeCase{"invalid_args_text_as_json_string",
                   {"print_raw", R"({"target":{"type":"tcp","ip":"127.0.0.1","port":70000},"data":[]})"},
                   "",
                   1,
                   "\"invalid args `target` for command `print_raw`: invalid value: integer `70000`, expected "
                   "u16\"\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarvik
