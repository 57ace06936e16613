/*
 * Follows a printer record from its JSON to the bytes a command sends. The first tests read
 * records and put them into words; the later ones pass a record as the "printer" argument of
 * dispatched commands. A FakePlatform takes the place of the network and keeps the connections and
 * the bytes sent, which separates a refusal before connecting from a job that went out. The
 * command arguments are pieced together as JSON text, with the closing brace left off until the
 * printer has been added.
 */
#include "label/printer_model.h"

#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "support/fake_platform.h"

namespace tarvik::label {
namespace {

using json::Json;

TEST(PrinterModelReader, ReadsEachPrinterAndRefusesTheRest) {
  struct Case {
    const char* json;
    const char* expected;  // the record as JSON, or the reader's text
  };
  // Missing keys fall back to tspl and 8, an array is read by position, and an unknown key is
  // dropped. Language names must match in case. The numbers fail in three ways: 12.5 is the wrong
  // type, -8 does not fit u32, and 11 fits but is not one of 8, 12 and 24.
  const Case cases[] = {
      {R"({})", R"({"language":"tspl","dotsPerMm":8})"},
      {R"({"language":"zpl","dotsPerMm":12})", R"({"language":"zpl","dotsPerMm":12})"},
      {R"({"dotsPerMm":24})", R"({"language":"tspl","dotsPerMm":24})"},
      {R"({"language":"zpl"})", R"({"language":"zpl","dotsPerMm":8})"},
      {R"(["zpl",24])", R"({"language":"zpl","dotsPerMm":24})"},
      {R"({"language":"zpl","dotsPerMm":12,"model":"ZD421"})", R"({"language":"zpl","dotsPerMm":12})"},
      {R"({"language":"epl"})", "unknown variant `epl`, expected `tspl` or `zpl`"},
      {R"({"language":"ZPL"})", "unknown variant `ZPL`, expected `tspl` or `zpl`"},
      {R"({"language":1})", "invalid type: integer `1`, expected enum PrinterLanguage"},
      {R"({"dotsPerMm":11})", "invalid value: integer `11`, expected 8, 12 or 24 dots per mm"},
      {R"({"dotsPerMm":300})", "invalid value: integer `300`, expected 8, 12 or 24 dots per mm"},
      {R"({"dotsPerMm":12.5})", "invalid type: floating point `12.5`, expected u32"},
      {R"({"dotsPerMm":-8})", "invalid value: integer `-8`, expected u32"},
      {R"("zpl")", R"(invalid type: string "zpl", expected struct PrinterModel)"},
  };
  for (const auto& c : cases) {
    // One string comparison covers both outcomes, so the test also depends on to_json writing
    // language before dotsPerMm.
    auto r = read_printer_model(Json::parse(c.json));
    EXPECT_EQ(r ? to_json(*r).dump() : r.error(), c.expected) << c.json;
  }
}

// The dpi are nominal figures, not a plain conversion: 12 x 25.4 is 304.8 but reads 300, and 24 x
// 25.4 is 609.6 but reads 600.
TEST(PrinterModelText, NamesTheLanguageAndTheDpi) {
  EXPECT_EQ(printer_model_text({PrinterLanguage::zpl, 12}), "ZPL · 300 dpi");
  EXPECT_EQ(printer_model_text({PrinterLanguage::tspl, 8}), "TSPL · 203 dpi");
  EXPECT_EQ(printer_model_text({PrinterLanguage::zpl, 24}), "ZPL · 600 dpi");
}

// Every command that makes a job takes the printer, and refuses a wrong one
// with the argument reader's text before anything is sent.
TEST(PrinterArgument, EveryJobCommandReadsItFirst) {
  const char* const target = R"("target":{"type":"tcp","ip":"127.0.0.1","port":9100})";
  const char* const document = R"("document":{"size":{"name":"a","width":30,"height":20},"elements":[]})";
  struct Case {
    const char* command;
    std::string args;
  };
  // These strings stop after a comma; the printer and the closing brace are added at the dispatch.
  // Even with empty rows, print_batch has to report the printer.
  const Case cases[] = {
      {"print_document", std::string("{") + target + "," + document + ","},
      {"print_batch", std::string("{") + target + "," + document + R"(,"rows":[],)"},
      {"test_print", std::string("{") + target + ","},
      {"feed_label", std::string("{") + target + ","},
      {"render_document", std::string("{") + document + ","},
      {"query_printer_status", std::string("{") + target + ","},
  };
  for (const auto& c : cases) {
    // A fresh platform for each command, so connect_calls holds nothing from an earlier round.
    testing::FakePlatform fake;
    auto r = commands::dispatch(c.command, Json::parse(c.args + R"("printer":{"language":"escpos"}})"), fake.platform);
    ASSERT_FALSE(r) << c.command;
    EXPECT_EQ(r.error(), std::string("invalid args `printer` for command `") + c.command +
                             "`: unknown variant `escpos`, expected `tspl` or `zpl`");
    EXPECT_TRUE(fake.network.connect_calls.empty()) << c.command;
  }
}

// Until the writers for them exist, another printer is refused before
// anything is sent; the default printer prints as before.
// Each command writes in the printer's own language and dots; TSPL at 8 given
// or left out is the same job.
TEST(PrinterArgument, EachCommandWritesForThePrinterItNames) {
  // Ends without the closing brace, so a printer can be appended or, with a bare brace, left out.
  const std::string start =
      R"({"target":{"type":"tcp","ip":"127.0.0.1","port":9100},"document":{"size":{"name":"a","width":30,"height":20},)"
      R"("elements":[{"type":"box","id":"b","x":1,"y":1,"width":20,"height":10}]})";
  struct Case {
    const char* command;
    // The first bytes expected on the wire: ^XA opens a ZPL label, while a feed starts with a
    // command of its own.
    const char* zpl_start;
  } cases[] = {{"print_document", "^XA"}, {"test_print", "^XA"}, {"feed_label", "~PH"}};
  for (const auto& c : cases) {
    testing::FakePlatform fake;
    auto r = commands::dispatch(c.command, Json::parse(start + R"(,"printer":{"language":"zpl","dotsPerMm":12}})"),
                                fake.platform);
    ASSERT_TRUE(r) << c.command << ": " << r.error();
    ASSERT_TRUE(fake.network.last);
    const std::string sent(fake.network.last->sent.begin(), fake.network.last->sent.end());
    EXPECT_TRUE(sent.starts_with(c.zpl_start)) << c.command << ": " << sent.substr(0, 40);

    testing::FakePlatform plain;
    auto same = commands::dispatch(c.command, Json::parse(start + R"(,"printer":{"language":"tspl","dotsPerMm":8}})"),
                                   plain.platform);
    testing::FakePlatform absent;
    auto before = commands::dispatch(c.command, Json::parse(start + "}"), absent.platform);
    ASSERT_TRUE(same && before) << c.command;
    ASSERT_TRUE(plain.network.last && absent.network.last);
    EXPECT_EQ(plain.network.last->sent, absent.network.last->sent) << c.command;
    // Two empty jobs would be equal as well, so the match above means something only if bytes were
    // sent.
    EXPECT_FALSE(plain.network.last->sent.empty());
  }
  // At 12 dots per mm the box is 240 x 120 of the printer's dots.
  testing::FakePlatform fine;
  ASSERT_TRUE(commands::dispatch("print_document",
                                 Json::parse(start + R"(,"printer":{"language":"tspl","dotsPerMm":12}})"), fine.platform));
  const std::string sent(fine.network.last->sent.begin(), fine.network.last->sent.end());
  // BOX takes two corners, not a size: 1 mm is 12 dots, then 12 + 240 = 252 and 12 + 120 = 132.
  // The 6 is the stroke, half a millimetre, as the element gives no thickness.
  EXPECT_NE(sent.find("BOX 12,12,252,132,6\r\n"), std::string::npos) << sent;
}

}  // namespace
}  // namespace tarvik::label
