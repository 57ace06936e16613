/*
 * Checks that render_elements, which answers with one cropped image per element, agrees with
 * render_document, which answers with the whole label. Both commands run through dispatch on the
 * same document and a fake platform. The parameterised test pastes the element's image at its
 * position plus the offsets from the answer and expects the printed label, dot for dot. A separate
 * test covers what the command answers for elements that print nothing or cannot be drawn, and for
 * a request without a document.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/dispatcher.h"
#include "printer/raster/png.h"
#include "support/fake_platform.h"
#include "util/base64.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

// Takes any answer with a base64 image under png, so it serves both the label and a single
// element. After a failed decode it returns an empty bitmap instead of reading a result that is
// not there.
raster::Bitmap decoded(const Json& entry) {
  auto image = raster::decode_png(base64_decode(entry["png"].get<std::string>()).value_or(""));
  EXPECT_TRUE(image.ok());
  return image.ok() ? *image : raster::Bitmap{};
}

// Black dots of `image` placed at (x, y) on a label of w x h dots.
raster::Bitmap placed(const raster::Bitmap& image, int x, int y, int w, int h) {
  raster::Bitmap out(w, h);
  for (int j = 0; j < image.height; ++j) {
    for (int i = 0; i < image.width; ++i) {
      // Dots that fall outside the label are dropped, on the left and top as well as on the right
      // and bottom. An element that runs over an edge can then still be compared with the label,
      // where that part is missing.
      if (image.at(i, j) && x + i >= 0 && y + j >= 0 && x + i < w && y + j < h) out.set(x + i, y + j);
    }
  }
  return out;
}

struct Case {
  std::string name;
  std::string element;  // JSON
};
// GoogleTest finds this by the type's namespace and uses it to show the parameter; without it a
// failure would print the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class RenderElements : public ::testing::TestWithParam<Case> {};

// The element's dots placed at its printed position are the label render_document prints.
TEST_P(RenderElements, DotsPlacedAtThePositionAreThePrintedLabel) {
  // One element on a label of 60 x 50 mm, so that whatever is black on the label belongs to it.
  const auto doc = R"({"size":{"name":"","width":60,"height":50},"elements":[)" + GetParam().element + "]}";
  FakePlatform fake;
  auto label = dispatch("render_document", Json::parse(R"({"document":)" + doc + "}"), fake.platform);
  auto alone = dispatch("render_elements", Json::parse(R"({"document":)" + doc + "}"), fake.platform);
  ASSERT_TRUE(label.ok()) << label.error();
  ASSERT_TRUE(alone.ok()) << alone.error();
  const Json& entry = (*alone)["elements"][0];
  ASSERT_TRUE(entry.contains("png"));
  const auto element = Json::parse(GetParam().element);
  // 8 dots per mm, rounded to the nearest dot: x 3.3 is 26.4 and becomes 26. The rounding must
  // agree with the renderer's, or the pasted image is one dot off.
  const int x = static_cast<int>(std::lround(element["x"].get<double>() * 8));
  const int y = static_cast<int>(std::lround(element["y"].get<double>() * 8));
  const auto printed = decoded(*label);
  const auto ink = decoded(entry);
  EXPECT_EQ(ink.width, entry["width"]);
  EXPECT_EQ(ink.height, entry["height"]);
  // left and top count from the element's own point to its ink, and may be negative, as when a
  // turned element reaches to the left of that point. The comparison covers the size of the label
  // as well as its dots.
  EXPECT_EQ(placed(ink, x + entry["left"].get<int>(), y + entry["top"].get<int>(), printed.width, printed.height),
            printed);
  // Clear paper: a PNG with a transparent grey level.
  const std::string bytes = base64_decode(entry["png"].get<std::string>()).value_or("");
  // The name of a PNG chunk stands uncompressed in the file, so a search through the raw bytes
  // finds it. The decoded bitmap holds only black or not black and could not show transparency.
  EXPECT_NE(bytes.find("tRNS"), std::string::npos);
  // Cropped to its ink: every edge holds a black dot.
  auto row_black = [&](int j) { return std::any_of(ink.dots.begin() + j * ink.width, ink.dots.begin() + (j + 1) * ink.width, [](auto d) { return d != 0; }); };
  // Row j is the slice of dots from j * width up to (j + 1) * width. One blank row at the top or
  // bottom would make these fail.
  EXPECT_TRUE(row_black(0));
  EXPECT_TRUE(row_black(ink.height - 1));
}

// The cases off the label run past its right edge on purpose. The names become part of the test
// names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderElements,
    ::testing::Values(
        Case{"text", R"({"id":"t","type":"text","x":3.3,"y":4,"content":"Hello\nWorld","fontSize":"3"})"},
        Case{"text_turned", R"({"id":"t","type":"text","x":30,"y":10,"rotation":90,"content":"Turned","fontSize":"2"})"},
        Case{"text_beyond_ascii", R"({"id":"t","type":"text","x":2,"y":2,"content":"Łódź","fontSize":"2"})"},
        Case{"text_off_the_label", R"({"id":"t","type":"text","x":40,"y":2,"content":"A line far wider than the label","fontSize":"4"})"},
        Case{"text_bold_off_the_label", R"({"id":"t","type":"text","x":20,"y":30,"content":"BOLD ÅÄÖ line","fontSize":"5","bold":true})"},
        Case{"typeface", R"({"id":"t","type":"text","x":5,"y":20,"content":"Sans","fontFamily":"DejaVu Sans","fontSizePt":14})"},
        Case{"barcode", R"({"id":"b","type":"barcode","x":2,"y":10,"content":"12345","barcodeType":"CODE128","width":40,"height":12,"showText":true})"},
        Case{"barcode_turned", R"({"id":"b","type":"barcode","x":40,"y":5,"rotation":90,"content":"ABC","barcodeType":"CODE39","width":30,"height":10})"},
        Case{"barcode_without_width", R"({"id":"b","type":"barcode","x":1,"y":1,"content":"1234567890123456","barcodeType":"CODE128","height":8})"},
        Case{"qrcode", R"({"id":"q","type":"qrcode","x":10,"y":10,"rotation":180,"content":"https://example.com","size":20})"},
        Case{"line", R"({"id":"l","type":"line","x":1,"y":40,"width":50,"thickness":3})"},
        Case{"box", R"({"id":"x","type":"box","x":5,"y":5,"width":20,"height":10,"thickness":2})"}),
    [](const auto& info) { return info.param.name; });

TEST(RenderElementsCommand, AnswersEachElementInOrderWithWhatItCouldNotPrint) {
  FakePlatform fake;
  // The picture's four base64 characters give at most three bytes, fewer than the eight of a PNG
  // signature, so it cannot be drawn.
  auto out = dispatch("render_elements", Json::parse(R"({"document":{"size":{"name":"","width":40,"height":30},"elements":[
      {"id":"empty","type":"text","x":1,"y":1,"content":""},
      {"id":"pic","type":"image","x":1,"y":1,"width":10,"height":10,"data":"data:image/png;base64,AAAA"},
      {"id":"box","type":"box","x":1,"y":1,"width":5,"height":5,"thickness":1}]}})"),
                      fake.platform);
  ASSERT_TRUE(out.ok()) << out.error();
  const Json& elements = (*out)["elements"];
  // Elements without an image still get an entry, which keeps the answer's indexes in step with
  // the request. The check must stop the test before the entries are read by index.
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]["id"], "empty");
  EXPECT_FALSE(elements[0].contains("png")) << "nothing prints";
  EXPECT_EQ(elements[0]["width"], 0);
  EXPECT_EQ(elements[1]["id"], "pic");
  EXPECT_TRUE(elements[1].contains("leftOut"));
  EXPECT_FALSE(elements[1].contains("png"));
  // 5 mm at 8 dots per mm is 40 dots, and the ink starts right at the box's own x because the
  // stroke lies inside its width.
  EXPECT_EQ(elements[2]["width"], 40);
  EXPECT_EQ(elements[2]["left"], 0);

  auto bad = dispatch("render_elements", Json::parse(R"({})"), fake.platform);
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("missing required key document"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::commands
