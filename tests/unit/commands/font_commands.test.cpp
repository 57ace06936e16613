/*
 * Lists fonts through the dispatcher with a given set of installed families, and checks that the
 * bundled families lead and the others follow sorted.
 */
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "support/fake_platform.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

TEST(ListFontsCommand, BundledFirstThenTheSystemsFamiliesOnce) {
  struct Case {
    const char* name;
    std::vector<std::string> installed;
    const char* fonts;  // the expected "fonts", JSON
  };
  // Duplicates are found with letter case aside: of six installed families, "dejavu sans", "DejaVu
  // Sans" and "WORK SANS" drop out and three remain.
  const Case cases[] = {
      {"no system fonts", {}, R"([{"family":"DejaVu Sans","bundled":true},{"family":"Work Sans","bundled":true}])"},
      {"the system's sorted, the bundled ones not repeated",
       {"Noto Sans", "dejavu sans", "Arial", "DejaVu Sans", "WORK SANS", "Cantarell"},
       R"([{"family":"DejaVu Sans","bundled":true},{"family":"Work Sans","bundled":true},
           {"family":"Arial","bundled":false},{"family":"Cantarell","bundled":false},
           {"family":"Noto Sans","bundled":false}])"},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    for (const auto& family : c.installed) fake.fonts.faces[family] = {{{"/fonts/" + family + ".ttf", 0}}};
    auto result = dispatch("list_fonts", Json::object(), fake.platform);
    ASSERT_TRUE(result.ok()) << result.error();
    // Compared as parsed JSON, so line breaks in the expected text don't matter.
    EXPECT_EQ(*result, Json({{"fonts", Json::parse(c.fonts)}})) << c.name;
  }
}

}  // namespace
}  // namespace tarvik::commands
