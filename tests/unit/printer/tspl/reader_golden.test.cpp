// Rendered labels kept as PNG files and compared dot for dot. After a deliberate
// change to the renderer, regenerate them and look at every changed image:
//   TARVIK_UPDATE_GOLDEN=1 build/tarvik_unit_tests --gtest_filter='Golden*'

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "printer/target.h"
#include "support/tspl_job.h"
#include "label/document.h"
#include "raster/png.h"
#include "printer/tspl/reader.h"
#include "printer/tspl/test_label.h"
#include "support/waybill.h"

namespace tarvik::tspl {
namespace {

using testing::tspl_job;

using json::Json;

// Takes both JSON texts through the same readers and hands the result to tspl_job, so a golden
// case covers reading and compiling as well as rendering. A fixture that does not read records a
// failure and yields an empty job instead of dereferencing a missing document.
std::string compiled(const std::string& document, const std::string& options) {
  auto doc = label::read_label_document(Json::parse(document));
  auto opts = label::read_print_options(Json::parse(options));
  if (!doc || !opts) {
    ADD_FAILURE() << "fixture does not read";
    return {};
  }
  return tspl_job(*doc, *opts);
}

// Has at least one element of each type used in these fixtures. The box starts at 1 mm and
// measures 56 x 38 on a 58 x 40 label, leaving 1 mm free on every side. In a raw string the \n
// stays two characters, so the JSON parser is what turns it into the line break between the two
// rows of text.
const char* const kEveryKind = R"({"size":{"name":"58 x 40","width":58,"height":40},"elements":[
  {"type":"text","id":"t","x":3,"y":2,"content":"Price: $4.99","fontSize":"3"},
  {"type":"barcode","id":"b","x":3,"y":8,"content":"4006381333931","barcodeType":"ean13","height":10},
  {"type":"qrcode","id":"q","x":40,"y":8,"content":"SKU-1042","size":18,"errorCorrection":"H"},
  {"type":"line","id":"l","x":3,"y":27,"width":52,"thickness":1},
  {"type":"box","id":"x","x":1,"y":1,"width":56,"height":38,"thickness":2},
  {"type":"text","id":"s","x":3,"y":30,"content":"Aisle 7\nShelf B","fontSize":"1"}]})";

// Covers the rotations 90, 180 and 270 for text, plus a turned barcode and a turned QR code. The
// anchors of turned elements sit away from the top left because the drawing can extend left or up
// from them.
const char* const kTurnedAndMultiplied = R"({"size":{"name":"60 x 60","width":60,"height":60},"elements":[
  {"type":"text","id":"a","x":30,"y":4,"content":"R0 x2","fontSize":"4"},
  {"type":"text","id":"b","x":56,"y":16,"content":"R90","fontSize":"3","rotation":90},
  {"type":"text","id":"c","x":28,"y":56,"content":"R180","fontSize":"5","rotation":180},
  {"type":"text","id":"d","x":4,"y":50,"content":"R270","fontSize":"2","rotation":270},
  {"type":"barcode","id":"e","x":40,"y":20,"content":"CODE39","barcodeType":"code39","height":5,"rotation":90},
  {"type":"qrcode","id":"f","x":30,"y":30,"content":"turned","size":20,"rotation":180}]})";

// The name serves as both the gtest parameter name and the PNG's file name, so it has to keep to
// letters, digits and underscores, and renaming a case means renaming its image too.
struct GoldenCase {
  std::string name;
  std::string job;
};

// gtest finds this by argument-dependent lookup and prints the short name in messages instead of
// the raw contents of the struct.
void PrintTo(const GoldenCase& c, std::ostream* os) { *os << c.name; }

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, RendersDotForDotAsKept) {
  const auto& c = GetParam();
  auto result = render_tspl_job(c.job);
  ASSERT_EQ(result.labels.size(), 1u);
  const raster::Bitmap& image = result.labels[0].image;
  std::string path = std::string(TARVIK_SOURCE_DIR) + "/tests/golden/render/" + c.name + ".png";

  // Only the presence of the variable counts, so even an empty value switches to writing. The
  // temporary stream closes at the end of its statement, and the skip then leaves the test before
  // any comparison, so an updating run does not report the case as passed.
  if (std::getenv("TARVIK_UPDATE_GOLDEN")) {
    std::ofstream(path, std::ios::binary) << raster::encode_png(image);
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file) << path << " is missing; see the top of this file";
  std::stringstream bytes;
  bytes << file.rdbuf();
  auto kept = raster::decode_png(bytes.str());
  ASSERT_TRUE(kept.ok()) << kept.error();
  // Both sizes must agree before the loop below: it walks the two dot arrays with one index, which
  // names the same position only when the widths match.
  ASSERT_EQ(kept->width, image.width);
  ASSERT_EQ(kept->height, image.height);
  // Counting first gives one failure with the number of differing dots, not one failure for each
  // dot.
  long differing = 0;
  for (size_t i = 0; i < image.dots.size(); ++i) differing += kept->dots[i] != image.dots[i];
  EXPECT_EQ(differing, 0) << "dots differ from " << path;
}

// Each job must render to exactly one label, including every_kind with its two copies, since the
// test asserts a single label before it looks at the image.
INSTANTIATE_TEST_SUITE_P(
    Labels, Golden,
    ::testing::Values(GoldenCase{"test_label", test_label_job(printer::TcpTarget{"192.168.1.100", 9100})},
                      GoldenCase{"feed", feed_job},
                      GoldenCase{"every_kind", compiled(kEveryKind, R"({"copies":2})")},
                      GoldenCase{"turned_and_multiplied", compiled(kTurnedAndMultiplied, "{}")},
                      GoldenCase{"waybill", compiled(testing::waybill_json, testing::waybill_options_json)}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvik::tspl
