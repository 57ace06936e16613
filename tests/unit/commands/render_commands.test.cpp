/*
 * Drives the `render_document` command through `dispatch` on a fake platform and checks the JSON
 * it answers, then checks the base64 helpers. Each render case supplies the command's arguments as
 * JSON text together with the expected fields. The `png` field is decoded from base64 and then
 * from PNG, so size and black dots are compared on the picture itself and not just on the numbers
 * reported beside it. A separate test covers the refusal of a missing document and of bad options.
 */
#include <gtest/gtest.h>

#include <string>

#include "commands/dispatcher.h"
#include "raster/png.h"
#include "support/fake_platform.h"
#include "util/base64.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

// One set of arguments and the answer expected for it. The last two fields have defaults, so a
// case that expects no missing characters or fonts can leave them out.
struct RenderCase {
  // Becomes the last part of the GoogleTest name, so it must be unique and hold nothing but
  // letters, digits and underscores.
  std::string name;
  std::string args;
  int width, height;
  unsigned copies;
  // Compared with the compact `dump()` text, so the key order must match and no spaces may follow
  // colons or commas.
  std::string diagnostics;  // the JSON array
  long black;               // black dots; -1: some, not counted
  std::string missing = "[]";  // missingCharacters, the JSON array
  std::string missing_fonts = "[]";  // missingFonts, the JSON array
};

// GoogleTest finds this through the parameter's namespace and uses it to show a failing case by
// name; without it, the struct would be printed as raw bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.name; }

class RenderDocument : public ::testing::TestWithParam<RenderCase> {};

TEST_P(RenderDocument, AnswersThePrintedLabelAsPng) {
  const auto& c = GetParam();
  FakePlatform fake;
  auto result = dispatch("render_document", Json::parse(c.args), fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  const Json& out = *result;
  // The keys are compared as an ordered list. The expected order is not alphabetical, so a Json
  // type that sorts its keys would fail here.
  std::vector<std::string> keys;
  for (const auto& item : out.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"png", "width", "height", "copies", "diagnostics", "missingCharacters",
                                            "missingFonts", "leftOut"}));
  EXPECT_EQ(out["missingCharacters"].dump(), c.missing);
  EXPECT_EQ(out["missingFonts"].dump(), c.missing_fonts);
  EXPECT_EQ(out["leftOut"].dump(), "[]");
  EXPECT_EQ(out["width"], c.width);
  EXPECT_EQ(out["height"], c.height);
  EXPECT_EQ(out["copies"], c.copies);
  EXPECT_EQ(out["diagnostics"].dump(), c.diagnostics);

  // Text that is not base64 becomes an empty string here, which leaves the failure to be reported
  // by the check on the PNG decoder.
  auto image = raster::decode_png(base64_decode(out["png"].get<std::string>()).value_or(""));
  ASSERT_TRUE(image.ok()) << image.error();
  EXPECT_EQ(image->width, c.width);
  EXPECT_EQ(image->height, c.height);
  // A dot of value 1 is black. The exact total catches shapes drawn at the wrong size or clipped
  // wrongly, which width and height alone would miss.
  long black = std::count(image->dots.begin(), image->dots.end(), 1);
  if (c.black >= 0) {
    EXPECT_EQ(black, c.black);
  } else {
    // Text cases pass -1, because their count depends on glyph shapes; it is enough that something
    // was drawn.
    EXPECT_GT(black, 0);
  }
  EXPECT_TRUE(fake.spooler.calls.empty()) << "rendering sends nothing";
}

// Sizes come out at 8 dots per document unit: 58 by 40 gives 464 by 320. The line is 10 units
// wide, so 80 dots, and 4 rows thick, giving 80 * 4 black dots. The box starts at dot 40 of an
// 80-dot label, so its right and bottom sides fall outside: the top side leaves 40 * 4 dots and
// the left side the 36 * 4 below it, with the corner counted once. The character 東 occurs twice in
// its text but is listed once.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenderDocument,
    ::testing::Values(
        RenderCase{"blank_label_without_options", R"({"document":{"size":{"name":"","width":58,"height":40},"elements":[]}})",
                   464, 320, 1, "[]", 0},
        RenderCase{"copies_and_a_line", R"({"document":{"size":{"name":"","width":50,"height":25},"elements":[
                     {"type":"line","id":"l","x":1,"y":1,"width":10,"thickness":2}]},
                     "options":{"copies":3,"autoCut":true}})",
                   400, 200, 3, "[]", 80 * 4},
        RenderCase{"target_is_not_needed_and_ignored", R"({"target":{"type":"tcp","ip":"x","port":1},
                     "document":{"size":{"name":"","width":10,"height":10},"elements":[]},"options":null})",
                   80, 80, 1, "[]", 0},
        RenderCase{"what_printers_cannot_encode_is_listed",
                   R"({"document":{"size":{"name":"","width":58,"height":40},"elements":[
                     {"type":"barcode","id":"b","x":1,"y":1,"content":"12345","barcodeType":"itf","height":10}]}})",
                   464, 320, 1,
                   R"([{"line":6,"message":"BARCODE: \"12345\" cannot be encoded: interleaved 2 of 5 takes an even number of digits; skipped"}])",
                   0},
        // The fake platform has no system fonts: what the bundled font lacks is a box, and named.
        RenderCase{"characters_no_font_has_are_named",
                   R"({"document":{"size":{"name":"","width":58,"height":40},"elements":[
                     {"type":"text","id":"t","x":1,"y":1,"content":"Łódź 東京 東"}]}})",
                   464, 320, 1, "[]", -1, R"(["東","京"])"},
        // A typeface this machine lacks is named once and drawn all the same, in the bundled face;
        // the bundled and the studio's own faces are never missing.
        RenderCase{"typefaces_not_installed_are_named",
                   R"({"document":{"size":{"name":"","width":58,"height":40},"elements":[
                     {"type":"text","id":"a","x":1,"y":1,"content":"Ab","fontFamily":"No Such Face"},
                     {"type":"text","id":"b","x":1,"y":9,"content":"Cd","fontFamily":"No Such Face","bold":true},
                     {"type":"text","id":"c","x":1,"y":17,"content":"Ef","fontFamily":"Work Sans"},
                     {"type":"text","id":"d","x":1,"y":25,"content":"Gh","fontFamily":"DejaVu Sans"}]}})",
                   464, 320, 1, "[]", -1, "[]", R"(["No Such Face"])"},
        RenderCase{"element_off_the_label", R"({"document":{"size":{"name":"","width":10,"height":10},"elements":[
                     {"type":"box","id":"x","x":5,"y":5,"width":10,"height":10}]}})",
                   80, 80, 1, R"([{"line":6,"message":"BOX: drawn partly outside the label"}])", 40 * 4 + 36 * 4}),
    [](const auto& info) { return info.param.name; });

// The error names the argument at fault: `document` when the key is absent, `options` when the
// document is good but `copies` is negative.
TEST(RenderDocumentArguments, ReadLikePrintDocument) {
  FakePlatform fake;
  auto missing = dispatch("render_document", Json::parse("{}"), fake.platform);
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error(),
            "invalid args `document` for command `render_document`: command render_document missing required key "
            "document");
  auto bad_options = dispatch(
      "render_document",
      Json::parse(R"({"document":{"size":{"name":"","width":10,"height":10},"elements":[]},"options":{"copies":-1}})"),
      fake.platform);
  ASSERT_FALSE(bad_options.ok());
  // Only the beginning is compared, which leaves the wording after "invalid value" free to change.
  EXPECT_TRUE(bad_options.error().starts_with("invalid args `options` for command `render_document`: invalid value"))
      << bad_options.error();
}

// The first checks cover the padding: one byte ends in two equals signs, two bytes in one, three
// bytes in none.
TEST(Base64, RoundTripsEveryLengthAndRefusesGarbage) {
  EXPECT_EQ(base64_encode(""), "");
  EXPECT_EQ(base64_encode("f"), "Zg==");
  EXPECT_EQ(base64_encode("fo"), "Zm8=");
  EXPECT_EQ(base64_encode("foo"), "Zm9v");
  // The explicit length keeps the zero byte, at which a plain literal would end. The bytes FF FE
  // 00 split into the six-bit values 63, 63, 56 and 0, written as "//4A".
  EXPECT_EQ(base64_encode(std::string("\xFF\xFE\x00", 3)), "//4A");
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  // Steps of 37 give the lengths 0, 37, 74 and so on up to 222. Since 37 leaves a remainder of 1
  // when divided by 3, consecutive lengths go through the three padding forms.
  for (size_t n = 0; n <= bytes.size(); n += 37) EXPECT_EQ(base64_decode(base64_encode(bytes.substr(0, n))), bytes.substr(0, n));
  // Three characters are refused because the padding is missing; the next text has a full group of
  // four but holds a character outside the alphabet.
  EXPECT_EQ(base64_decode("Zm9"), std::nullopt);
  EXPECT_EQ(base64_decode("Zm9*"), std::nullopt);
}

}  // namespace
}  // namespace tarvik::commands
