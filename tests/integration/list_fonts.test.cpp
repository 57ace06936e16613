// The typefaces a text may name, from the real host: the bundled faces, then
// what fontconfig says is installed.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "json/read.h"
#include "support/process.h"

namespace tarvik {
namespace {

using json::Json;
using testing::run_process;

// Folds case byte by byte; the cast to unsigned char is needed because std::tolower is undefined
// for negative values, which the bytes of a non-ASCII family name can be.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(ListFonts, BundledFirstThenTheSystemsFamiliesSorted) {
  auto r = run_process({TARVIK_PRINT_EXE, "invoke", "list_fonts", "{}"});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  Json answer = Json::parse(r.out, nullptr, false);
  ASSERT_TRUE(answer.is_object()) << r.out;
  const Json& fonts = answer["fonts"];
  ASSERT_GE(fonts.size(), 3u);
  EXPECT_EQ(fonts[0], Json::parse(R"({"family":"DejaVu Sans","bundled":true})"));
  EXPECT_EQ(fonts[1], Json::parse(R"({"family":"Work Sans","bundled":true})"));

  std::vector<std::string> system;
  // Starts with the bundled names in lower case, so a system family that repeats one of them in
  // whatever case fails the insert below, and an fc-list line naming one still counts as listed.
  std::set<std::string> seen = {"dejavu sans", "work sans"};
  for (std::size_t i = 2; i < fonts.size(); ++i) {
    EXPECT_EQ(fonts[i]["bundled"], false) << fonts[i].dump();
    std::string family = fonts[i]["family"].get<std::string>();
    EXPECT_TRUE(seen.insert(lower(family)).second) << family << " listed twice";
    system.push_back(family);
  }
  // Compares the names as written, byte by byte, so capitals sort before small letters.
  EXPECT_TRUE(std::is_sorted(system.begin(), system.end()));

  // fc-list, asked on its own, names the same installed families.
  auto listed = run_process({"fc-list", ":scalable=true", "family"});
  ASSERT_EQ(listed.exit_code, 0) << listed.err;
  std::istringstream lines(listed.out);
  std::string line;
  int checked = 0;
  while (std::getline(lines, line)) {
    // fc-list joins a family's alternative names with commas; only the first is looked up, and a
    // line without a comma is taken whole.
    std::string family = line.substr(0, line.find(','));
    if (family.empty() || seen.count(lower(family)) == 0) {
      ADD_FAILURE() << family << " is installed but not listed";
    }
    ++checked;
  }
  EXPECT_GT(checked, 0);
  EXPECT_NE(std::find(system.begin(), system.end(), "WenQuanYi Micro Hei"), system.end())
      << "fonts-wqy-microhei (scripts/setup.sh)";
}

}  // namespace
}  // namespace tarvik
