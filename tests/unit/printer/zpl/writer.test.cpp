/*
 * Turns label documents written as JSON into ZPL jobs and compares the commands as text, then
 * reads written data back through the ZPL reader. job_of takes a document through the same steps
 * each time: parse, read the options, write the job. fields_of cuts the element fields out of a
 * job with default settings, so the element cases need not repeat the head and tail. The last test
 * leaves out documents and checks that graphic_field_data and read_graphic_field are inverses of
 * each other.
 */
#include "printer/zpl/writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "json/read.h"
#include "printer/job_writer.h"
#include "layout/text/text_drawer.h"
#include "printer/zpl/graphic_field.h"
#include "printer/zpl/reader.h"

namespace tarvik::zpl {
namespace {

using json::Json;

// At 8 dots per mm the 50 x 30 mm label of job_of is 400 x 240 dots, and an element at x 1, y 2
// starts at 8,16.
constexpr label::PrinterModel kZpl8{label::PrinterLanguage::zpl, 8};

// The elements are pasted between the brackets of a JSON array, so an empty string makes a label
// without elements. The text "null" stands for no options at all and is not parsed. If the writer
// fails, its error text is returned in place of the job and shows up in the caller's failed
// comparison.
std::string job_of(const std::string& elements, const std::string& options = "null",
                   label::PrinterModel printer = kZpl8) {
  auto doc = label::read_label_document(
      Json::parse(R"({"size":{"name":"t","width":50,"height":30},"elements":[)" + elements + "]}"));
  EXPECT_TRUE(doc) << (doc ? "" : doc.error());
  std::optional<label::PrintOptions> read_options;
  if (options != "null") {
    auto o = label::read_print_options(Json::parse(options));
    EXPECT_TRUE(o);
    read_options = *o;
  }
  auto job = printer::write_label_job(printer, *doc, read_options, layout::bundled_text_drawer());
  return job ? *job : job.error();
}

// The fields between the format's settings and ^PQ.
std::string fields_of(const std::string& job) {
  // Finds only the head that default options give. Other media or cut settings do not match, and
  // then the whole job is returned, so that a failed comparison shows all of it.
  const auto from = job.find("^LH0,0\n^MNY\n^MMT\n");
  const auto to = job.find("^PQ");
  if (from == std::string::npos || to == std::string::npos) return job;
  // 17 is the length of the marker searched for above: 7 characters for ^LH0,0 and 5 each for ^MNY
  // and ^MMT, line ends included. It has to change together with that marker.
  return job.substr(from + 17, to - from - 17);
}

TEST(ZplWriter, EachElementIsTheFieldOfItsKind) {
  struct Case {
    const char* name;
    // Sizes are in mm and become dots times 8. The turned code 39 stands at x 160 and its bars are
    // 80 high, so its field starts at 160 - 80 = 80. The QR code at y 24 is sent at 14 to make up
    // for the 10 dots of ^BY.
    std::string element;
    std::string fields;
  } cases[] = {
      {"box: the stroke grows inwards", R"({"type":"box","id":"a","x":1,"y":2,"width":20,"height":10,"thickness":2})",
       "^FO8,16^GB160,80,4^FS\n"},
      {"filled box", R"({"type":"box","id":"a","x":1,"y":2,"width":20,"height":10,"fill":true})",
       "^FO8,16^GB160,80,80^FS\n"},
      {"line", R"({"type":"line","id":"a","x":1,"y":2,"width":20})", "^FO8,16^GB160,4,4^FS\n"},
      {"vertical line", R"({"type":"line","id":"a","x":1,"y":2,"width":20,"rotation":90})", "^FO8,16^GB4,160,4^FS\n"},
      // The bars of a 30 mm frame; the readable line comes as dots, the bars from ^BC.
      {"code 128 without its line",
       R"({"type":"barcode","id":"a","x":1,"y":2,"width":30,"height":10,"barcodeType":"CODE128","content":"AB12","showText":false})",
       "^BY3,2.0,80^FO8,16^BCN,80,N,N,N,A^FH_^FDAB12^FS\n"},
      // Turned by 90 the field's top-left corner is left of the point by the bars' height.
      {"code 39 turned",
       R"({"type":"barcode","id":"a","x":20,"y":2,"width":30,"height":10,"barcodeType":"CODE39","content":"AB","showText":false,"rotation":90})",
       "^BY4,2.0,80^FO80,16^B3R,N,80,N,N^FH_^FDAB^FS\n"},
      {"ean-13 sends twelve digits",
       R"({"type":"barcode","id":"a","x":1,"y":2,"width":40,"height":10,"barcodeType":"EAN13","content":"4006381333931","showText":false})",
       "^BY3,2.0,80^FO8,16^BEN,80,N,N^FH_^FD400638133393^FS\n"},
      {"codabar's start and stop are parameters",
       R"({"type":"barcode","id":"a","x":1,"y":2,"width":40,"height":10,"barcodeType":"CODABAR","content":"A1234B","showText":false})",
       "^BY5,2.0,80^FO8,16^BKN,N,80,N,N,A,B^FH_^FD1234^FS\n"},
      {"gs1-128 in mode D",
       R"({"type":"barcode","id":"a","x":1,"y":2,"width":45,"height":10,"barcodeType":"GS1-128","content":"(00)106141411234567897","showText":false})",
       "^BY2,2.0,80^FO8,16^BCN,80,N,N,N,D^FH_^FD(00)106141411234567897^FS\n"},
      // Zebra draws a ^FO-placed QR code lower by the ^BY height, 10 dots.
      // One byte segment of a counted length, so every printer encodes the same symbol.
      {"qr code", R"({"type":"qrcode","id":"a","x":2,"y":3,"size":10,"content":"HELLO","errorCorrection":"Q"})",
       "^BY2,2.0,10^FO16,14^BQN,2,3^FH_^FDQM,B0005HELLO^FS\n"},
      // ^, ~ and _ in data are bytes, never commands; control characters are left out as TSPL leaves them.
      {"escapes",
       R"({"type":"qrcode","id":"a","x":2,"y":3,"size":10,"content":"a^XZ~JR_1\n"})",
       "^BY2,2.0,10^FO16,14^BQN,2,3^FH_^FDMM,B0009a_5EXZ_7EJR_5F1^FS\n"},
  };
  // In the escapes case the announced length counts the bytes before escaping: a^XZ~JR_1 without
  // the line end is 9 bytes, hence B0009, although the escaped text is longer.
  for (const auto& c : cases) EXPECT_EQ(fields_of(job_of(c.element)), c.fields) << c.name;
}

TEST(ZplWriter, TheFormatCarriesMediaCutSpeedDarknessAndCopies) {
  struct Case {
    std::string options;
    // The expected darkness is twice the density, always in two digits: 15 gives ~SD30 and 1 gives
    // ~SD02. Without a speed or density the command is left out.
    std::string head;  // from ^MN to the first field
    // 4000000000 copies do not fit a signed 32-bit number and come out as the cap of 99999999.
    std::string tail;
  } cases[] = {
      {"null", "^MNY\n^MMT\n", "^PQ1\n^XZ\n"},
      {R"({"paperType":"continuous","autoCut":true,"copies":3})", "^MNN\n^MMC\n", "^PQ3\n^XZ\n"},
      {R"({"paperType":"black","speed":4,"density":15})", "^MNM\n^MMT\n^PR4\n~SD30\n", "^PQ1\n^XZ\n"},
      {R"({"density":1,"copies":4000000000})", "^MNY\n^MMT\n~SD02\n", "^PQ99999999\n^XZ\n"},
  };
  for (const auto& c : cases) {
    const std::string job = job_of("", c.options);
    EXPECT_TRUE(job.starts_with("^XA\n^CI28\n^PW400\n^LL240\n^LH0,0\n" + c.head)) << job;
    EXPECT_TRUE(job.ends_with(c.tail)) << job;
  }
  // At 12 dots per mm the format is the printer's dots.
  EXPECT_TRUE(job_of("", "null", {label::PrinterLanguage::zpl, 12}).starts_with("^XA\n^CI28\n^PW600\n^LL360\n"));
}

// Printer-font text, readable lines and turned QR codes are the studio's dots.
TEST(ZplWriter, TextAndTurnedCodesAreGraphicFields) {
  const std::string text = job_of(R"({"type":"text","id":"a","x":1,"y":2,"content":"Łódź ^FS","fontSize":"2"})");
  EXPECT_NE(text.find("^FO8,16^GFA,"), std::string::npos) << text;
  // The field's closing ^FS is followed by a line end. If the content were sent as it is, its own
  // ^FS would stand directly before the closing one and ^FS^ would be found.
  EXPECT_EQ(text.find("^FS^"), std::string::npos) << "the text's own ^FS is no command";
  const std::string qr = job_of(R"({"type":"qrcode","id":"a","x":20,"y":3,"size":10,"content":"X","rotation":90})");
  EXPECT_EQ(qr.find("^BQ"), std::string::npos);
  EXPECT_NE(qr.find("^GFA,"), std::string::npos);
  auto drawn = render_zpl_job(text);
  EXPECT_TRUE(drawn.diagnostics.empty());
}

TEST(ZplGraphicField, WhatIsWrittenReadsBackDotForDot) {
  // A fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(7);
  struct Case {
    const char* name;
    int row_bytes, rows;
    // Called with the column in bytes, not dots, and the row.
    std::function<std::uint8_t(int, int)> byte;
  } cases[] = {
      {"blank", 10, 5, [](int, int) { return 0; }},
      {"black", 10, 5, [](int, int) { return 0xFF; }},
      {"stripes: rows repeat", 7, 40, [](int, int y) { return y / 8 % 2 ? 0xFF : 0x00; }},
      {"long runs past 400 nibbles", 300, 3, [](int x, int) { return x < 250 ? 0x00 : 0x3C; }},
      {"noise", 13, 17, [&](int, int) { return static_cast<std::uint8_t>(random()); }},
      {"ends in black", 4, 2, [](int x, int) { return x == 0 ? 0x12 : 0xFF; }},
  };
  for (const auto& c : cases) {
    // The bytes are generated once and kept, because the noise case gives another value on each
    // call. Both the writer and the comparison below must use this copy.
    std::string bits;
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.row_bytes; ++x) bits.push_back(static_cast<char>(c.byte(x, y)));
    const std::string data = graphic_field_data(bits, c.row_bytes, c.rows);
    auto image = read_graphic_field(data, static_cast<std::uint32_t>(bits.size()), static_cast<std::uint32_t>(c.row_bytes));
    ASSERT_TRUE(image) << c.name << ": " << image.error();
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.row_bytes * 8; ++x) {
        // The leftmost dot is the highest bit: x 9 is in byte 1 of the row under the mask 0x40.
        const bool set = static_cast<unsigned char>(bits[static_cast<std::size_t>(y * c.row_bytes + x / 8)]) & (0x80 >> (x % 8));
        ASSERT_EQ(image->at(x, y), set) << c.name << " at " << x << "," << y;
      }
    if (std::string(c.name) == "blank" || std::string(c.name) == "stripes: rows repeat") {
      // Holds only if repeated rows are shortened: the stripes are 7 x 40 = 280 bytes and must fit
      // in fewer than 70 characters.
      EXPECT_LT(data.size(), bits.size() / 4) << c.name << ": " << data;
    }
  }
}

}  // namespace
}  // namespace tarvik::zpl
