#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "commands/dispatcher.h"
#include "raster/png.h"
#include "support/fake_platform.h"
#include "util/base64.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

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
      if (image.at(i, j) && x + i >= 0 && y + j >= 0 && x + i < w && y + j < h) out.set(x + i, y + j);
    }
  }
  return out;
}

struct Case {
  std::string name;
  std::string element;  // JSON
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

struct Printer {
  std::string name;
  std::string json;  // the command's `printer`; empty: left out
  int dots_per_mm;
};
void PrintTo(const Printer& p, std::ostream* os) { *os << p.name; }

const Printer printers[] = {
    {"default", "", 8},
    {"tspl_203", R"({"language":"tspl","dotsPerMm":8})", 8},
    {"tspl_300", R"({"language":"tspl","dotsPerMm":12})", 12},
    {"tspl_600", R"({"language":"tspl","dotsPerMm":24})", 24},
    {"zpl_203", R"({"language":"zpl","dotsPerMm":8})", 8},
    {"zpl_300", R"({"language":"zpl","dotsPerMm":12})", 12},
    {"zpl_600", R"({"language":"zpl","dotsPerMm":24})", 24},
};

// The arguments of a drawing command for `document` (JSON) at `printer`.
Json drawing_args(const std::string& document, const Printer& printer) {
  Json args = Json::parse(R"({"document":)" + document + "}");
  if (!printer.json.empty()) args["printer"] = Json::parse(printer.json);
  return args;
}

class RenderElements : public ::testing::TestWithParam<std::tuple<Case, Printer>> {};

// The element's dots placed at its printed position are the label render_document prints,
// for every printer.
TEST_P(RenderElements, DotsPlacedAtThePositionAreThePrintedLabel) {
  const auto& [c, printer] = GetParam();
  const auto doc = R"({"size":{"name":"","width":60,"height":50},"elements":[)" + c.element + "]}";
  FakePlatform fake;
  auto label = dispatch("render_document", drawing_args(doc, printer), fake.platform);
  auto alone = dispatch("render_elements", drawing_args(doc, printer), fake.platform);
  ASSERT_TRUE(label.ok()) << label.error();
  ASSERT_TRUE(alone.ok()) << alone.error();
  EXPECT_EQ((*alone)["dotsPerMm"], printer.dots_per_mm);
  const Json& entry = (*alone)["elements"][0];
  ASSERT_TRUE(entry.contains("png"));
  const auto element = Json::parse(c.element);
  const int x = static_cast<int>(std::lround(element["x"].get<double>() * printer.dots_per_mm));
  const int y = static_cast<int>(std::lround(element["y"].get<double>() * printer.dots_per_mm));
  const auto printed = decoded(*label);
  const auto ink = decoded(entry);
  EXPECT_EQ(ink.width, entry["width"]);
  EXPECT_EQ(ink.height, entry["height"]);
  EXPECT_EQ(placed(ink, x + entry["left"].get<int>(), y + entry["top"].get<int>(), printed.width, printed.height),
            printed);
  // Clear paper: a PNG with a transparent grey level.
  const std::string bytes = base64_decode(entry["png"].get<std::string>()).value_or("");
  EXPECT_NE(bytes.find("tRNS"), std::string::npos);
  // Cropped to its ink: every edge holds a black dot.
  auto row_black = [&](int j) { return std::any_of(ink.dots.begin() + j * ink.width, ink.dots.begin() + (j + 1) * ink.width, [](auto d) { return d != 0; }); };
  EXPECT_TRUE(row_black(0));
  EXPECT_TRUE(row_black(ink.height - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RenderElements,
    ::testing::Combine(::testing::Values(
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
                       ::testing::ValuesIn(printers)),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name; });

// The one element of `element` (JSON) on a 100 x 150 mm label, drawn for `printer`.
Json drawn_alone(FakePlatform& fake, const std::string& element, const Printer& printer) {
  const auto doc = R"({"size":{"name":"","width":100,"height":150},"elements":[)" + element + "]}";
  auto out = dispatch("render_elements", drawing_args(doc, printer), fake.platform);
  EXPECT_TRUE(out.ok()) << out.error();
  if (!out.ok()) return Json::object();
  EXPECT_EQ((*out)["dotsPerMm"], printer.dots_per_mm);
  return (*out)["elements"][0];
}

struct SizeCase {
  std::string name;
  std::string element;
  double width_mm, height_mm;  // the ink's size on paper
  int slack_dots;              // how many dots whole modules may leave short of it
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class InkAtEveryResolution : public ::testing::TestWithParam<std::tuple<SizeCase, Printer>> {};

// Millimetres on the label are millimetres on paper: the ink's dots over the printer's dots
// per mm give the element's size at every resolution.
TEST_P(InkAtEveryResolution, KeepsItsSizeInMillimetres) {
  const auto& [c, printer] = GetParam();
  FakePlatform fake;
  const Json entry = drawn_alone(fake, c.element, printer);
  ASSERT_TRUE(entry.contains("png")) << entry.dump();
  const double d = printer.dots_per_mm;
  const auto ink = decoded(entry);
  EXPECT_EQ(ink.width, entry["width"]);
  EXPECT_LE(ink.width / d, c.width_mm);
  EXPECT_GE(ink.width / d, c.width_mm - c.slack_dots / d);
  EXPECT_LE(ink.height / d, c.height_mm);
  EXPECT_GE(ink.height / d, c.height_mm - c.slack_dots / d);
  EXPECT_EQ(entry["left"], 0);
  EXPECT_EQ(entry["top"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, InkAtEveryResolution,
    ::testing::Combine(
        ::testing::Values(
            // A box 20 x 10 mm: 160 x 80, 240 x 120, 480 x 240 dots.
            SizeCase{"box", R"({"id":"x","type":"box","x":5,"y":5,"width":20,"height":10,"thickness":1})", 20, 10, 0},
            // Thickness in quarter millimetres.
            SizeCase{"line", R"({"id":"l","type":"line","x":1,"y":40,"width":50,"thickness":1})", 50, 0.25, 0},
            // Longer than half the widest label at 600 dpi (2 280 of 4 096 dots).
            SizeCase{"long_line", R"({"id":"l","type":"line","x":1,"y":40,"width":95,"thickness":1})", 95, 0.25, 0},
            // A QR code of 25 modules takes the whole dots a module that fit its 10 mm: up to a dot
            // short a module. (Printers take at most 10 dots a module: 10.4 mm at 600 dpi.)
            SizeCase{"qrcode", R"({"id":"q","type":"qrcode","x":10,"y":10,"content":"https://example.com","size":10})", 10,
                     10, 25}),
        ::testing::ValuesIn(printers)),
    [](const auto& info) { return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name; });

// An element that runs left of its point (a black picture turned by 180) keeps its whole ink,
// however far it runs.
TEST(RenderElementsCommand, ATurnedElementKeepsItsInkAcrossTheWholeLabel) {
  for (const Printer& printer : printers) {
    FakePlatform fake;
    const Json entry = drawn_alone(
        fake,
        R"({"id":"i","type":"image","x":98,"y":60,"rotation":180,"width":95,"height":5,"data":"data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAQAAAACCAAAAABawyK/AAAAC0lEQVR4nGNggAEAAAoAAX+AdF4AAAAASUVORK5CYII="})",
        printer);
    ASSERT_TRUE(entry.contains("png")) << printer.name;
    const double mm = decoded(entry).width / static_cast<double>(printer.dots_per_mm);
    EXPECT_EQ(mm, 95) << printer.name;
    EXPECT_EQ(entry["left"].get<int>(), -95 * printer.dots_per_mm) << printer.name;
  }
}

// The printer's fonts are dot fonts: a printer-font text is the same dots at every resolution,
// so on paper it is two thirds as large at 300 dpi and a third at 600 dpi.
TEST(RenderElementsCommand, PrinterFontTextIsTheSameDotsAtEveryResolution) {
  const std::string texts[] = {
      R"({"id":"t","type":"text","x":3,"y":4,"content":"Hello\nWorld","fontSize":"3"})",
      R"({"id":"t","type":"text","x":3,"y":4,"content":"Łódź","fontSize":"2","bold":true})",
  };
  FakePlatform fake;
  for (const auto& text : texts) {
    const Json at_203 = drawn_alone(fake, text, printers[0]);
    ASSERT_TRUE(at_203.contains("png")) << text;
    for (const auto& printer : printers) {
      if (printer.json.find("tspl") == std::string::npos) continue;
      const Json entry = drawn_alone(fake, text, printer);
      ASSERT_TRUE(entry.contains("png")) << text << " at " << printer.name;
      EXPECT_EQ(decoded(entry), decoded(at_203)) << text << " at " << printer.name;
      EXPECT_EQ(entry["left"], at_203["left"]) << printer.name;
      EXPECT_EQ(entry["top"], at_203["top"]) << printer.name;
    }
  }
}

TEST(RenderElementsCommand, RefusesAPrinterItCannotReadWithTheArgumentReadersTexts) {
  FakePlatform fake;
  const std::string doc = R"({"size":{"name":"","width":40,"height":30},"elements":[]})";
  for (const auto& [printer, text] : std::vector<std::pair<std::string, std::string>>{
           {R"({"language":"epl"})", "unknown variant `epl`, expected `tspl` or `zpl`"},
           {R"({"dotsPerMm":10})", "8, 12 or 24 dots per mm"},
           {R"("zpl")", "struct PrinterModel"},
       }) {
    Json args = Json::parse(R"({"document":)" + doc + "}");
    args["printer"] = Json::parse(printer);
    auto elements = dispatch("render_elements", args, fake.platform);
    auto label = dispatch("render_document", args, fake.platform);
    ASSERT_FALSE(elements.ok()) << printer;
    ASSERT_FALSE(label.ok()) << printer;
    EXPECT_NE(elements.error().find(text), std::string::npos) << elements.error();
    EXPECT_EQ(elements.error().substr(elements.error().find(':')), label.error().substr(label.error().find(':')));
  }
}

TEST(RenderElementsCommand, AnswersEachElementInOrderWithWhatItCouldNotPrint) {
  FakePlatform fake;
  auto out = dispatch("render_elements", Json::parse(R"({"document":{"size":{"name":"","width":40,"height":30},"elements":[
      {"id":"empty","type":"text","x":1,"y":1,"content":""},
      {"id":"pic","type":"image","x":1,"y":1,"width":10,"height":10,"data":"data:image/png;base64,AAAA"},
      {"id":"box","type":"box","x":1,"y":1,"width":5,"height":5,"thickness":1}]}})"),
                      fake.platform);
  ASSERT_TRUE(out.ok()) << out.error();
  const Json& elements = (*out)["elements"];
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0]["id"], "empty");
  EXPECT_FALSE(elements[0].contains("png")) << "nothing prints";
  EXPECT_EQ(elements[0]["width"], 0);
  EXPECT_EQ(elements[1]["id"], "pic");
  EXPECT_TRUE(elements[1].contains("leftOut"));
  EXPECT_FALSE(elements[1].contains("png"));
  EXPECT_EQ(elements[2]["width"], 40);
  EXPECT_EQ(elements[2]["left"], 0);

  auto bad = dispatch("render_elements", Json::parse(R"({})"), fake.platform);
  ASSERT_FALSE(bad.ok());
  EXPECT_NE(bad.error().find("missing required key document"), std::string::npos);
}

}  // namespace
}  // namespace tarvik::commands
