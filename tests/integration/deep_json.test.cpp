// JSON from outside nested far deeper than any label: the command-line readers
// refuse it with the one text and their usual failure code, and never fall over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/process.h"

namespace tarvik {
namespace {

namespace fs = std::filesystem;
using testing::run_process;

std::string nested(int levels) { return std::string(levels, '[') + std::string(levels, ']'); }

// Two members nested this deep took the process down (SIGSEGV from 50 000
// levels) before the depth was bounded; one alone did not.
std::string deep_args(int levels) {
  return R"({"target":)" + nested(levels) + R"(,"document":)" + nested(levels) + "}";
}

std::string deep_label(int levels) {
  return R"({"size":{"name":"","width":40,"height":30},"elements":)" + nested(levels) + R"(,"notes":)" +
         nested(levels) + "}";
}

TEST(DeepJson, EachCommandLineReaderRefusesItWithTheTextAndLivesToSaySo) {
  std::string folder = (fs::temp_directory_path() / "tarvik-deep-json.XXXXXX").string();
  ASSERT_TRUE(mkdtemp(folder.data()));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string input;
    std::string label;  // written to LABEL, named in args
    int exit_code;
    std::string err;
  };
  const Case cases[] = {
      {"invoke, a hundred thousand deep",
       {"invoke", "print_document", "-"},
       deep_args(100000),
       "",
       2,
       "tarvik-print invoke: the arguments are refused: the JSON is nested deeper than 512 levels\n"},
      {"invoke, one level over", {"invoke", "print_document", "-"}, deep_args(512), "", 2,
       "tarvik-print invoke: the arguments are refused: the JSON is nested deeper than 512 levels\n"},
      // 511 inside the arguments' object: read, and refused by the command's own reader.
      {"invoke, at the limit", {"invoke", "print_document", "-"}, deep_args(511), "", 1, ""},
      {"print, a label file a hundred thousand deep",
       {"print", "LABEL", "--tcp", "127.0.0.1:9"},
       "",
       deep_label(100000),
       1,
       "tarvik-print print: \"LABEL\" is not read: the JSON is nested deeper than 512 levels.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string label = folder + "/deep.json";
    std::vector<std::string> argv = {TARVIK_PRINT_EXE};
    for (const auto& arg : c.args) argv.push_back(arg == "LABEL" ? label : arg);
    if (!c.label.empty()) std::ofstream(label, std::ios::binary) << c.label;
    auto r = run_process(argv, c.input);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.out << r.err;
    std::string err = c.err;
    if (auto at = err.find("LABEL"); at != std::string::npos) err.replace(at, 5, label);
    if (!err.empty()) {
      EXPECT_EQ(r.err, err);
    }
    if (c.exit_code == 1 && err.empty()) {
      EXPECT_EQ(r.out, "\"invalid args `target` for command `print_document`: invalid type: sequence, expected "
                       "variant identifier\"\n");
    }
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tarvik
