/*
 * Checks how a printer's language, resolution and model are worked out, and how a ZPL printer's
 * status is read. The first tests give fixed answers to the parsers and queue texts to
 * identity_from_queue. The later ones run identify_printer and query_printer_status against a
 * FakePlatform, whose reply_to function plays the printer: it gets the bytes sent and returns the
 * answer. TCP and serial targets are asked questions, while a spooler target is judged from its
 * queue entry and driver name. What cannot be determined is expected as null, not as a guess.
 */
#include "printer/identify.h"

#include <gtest/gtest.h>

#include "printer/printer_answers.h"
#include "printer/status.h"
#include "support/fake_platform.h"

namespace tarvik::printer {
namespace {

using label::PrinterLanguage;
using testing::FakePlatform;

// STX, then model, firmware, dots per mm and memory separated by commas, then ETX. The comma after
// the memory and the line end are optional, as the cases below show.
const std::string zd421_hi = "\x02ZD421-300dpi,V93.21.15Z,12,8176KB,\x03\r\n";

// An answer is taken whole or not at all: one bad field, a missing frame byte or a second frame
// gives no result, even when the model itself could be read.
TEST(ZplHostIdentification, OnlyTheDocumentedShapeIsRead) {
  struct Case {
    const char* name;
    std::string answer;
    std::optional<std::string> model;  // none: not read
    std::uint32_t dots = 0;
  };
  // 6 dots per mm is accepted here and 10 is not. The reader reports what the printer said;
  // whether labels can be drawn at that resolution is decided later, in identify_printer.
  const Case cases[] = {
      {"ZD421 at 300 dpi", zd421_hi, "ZD421-300dpi", 12},
      {"203 dpi, no line end", "\x02ZT230,V72.20.01Z,8,4096KB,\x03", "ZT230", 8},
      {"600 dpi with options", "\x02ZT610,V68.19.1Z,24,2048KB,CUTTER\x03\r\n", "ZT610", 24},
      {"150 dpi is read, not printable at", "\x02LP2844-Z,V45.11.7Z,6,512KB\x03", "LP2844-Z", 6},
      {"unknown resolution", "\x02ZD421,V93,10,8176KB,\x03", std::nullopt},
      {"dots per mm not a number", "\x02ZD421,V93,xx,8176KB,\x03", std::nullopt},
      {"memory not a number", "\x02ZD421,V93,12,lots,\x03", std::nullopt},
      {"too few fields", "\x02ZD421,V93\x03", std::nullopt},
      {"no ETX", "\x02ZD421,V93,8,8176KB,", std::nullopt},
      {"no STX", "ZD421,V93,8,8176KB,\x03", std::nullopt},
      {"two frames", "\x02ZD421,V93,8,8176KB,\x03\x02ZD421,V93,8,8176KB,\x03", std::nullopt},
      {"empty model", "\x02,V93,8,8176KB,\x03", std::nullopt},
      {"binary garbage", std::string("\x02\xff\xfe,1,8,1\x03", 10), std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) {
    auto read = read_zpl_host_identification(c.answer);
    ASSERT_EQ(read.has_value(), c.model.has_value()) << c.name;
    // Past this point c.model is set as well, because the ASSERT above found both present or both
    // absent, so it may be dereferenced.
    if (!read) continue;
    EXPECT_EQ(read->model, *c.model) << c.name;
    EXPECT_EQ(read->dots_per_mm, c.dots) << c.name;
  }
}

TEST(ZplHostStatus, FlagsAndTheirWords) {
  // Builds the three framed lines of a ~HS answer. Paper and pause are the second and third fields
  // of line one, head and ribbon the third and fourth of line two. STX is kept in a literal of its
  // own because a hex escape swallows the hex digits after it: "\x02030" would not be STX followed
  // by 030.
  auto hs = [](const char* paper, const char* pause, const char* head, const char* ribbon) {
    return std::string("\x02") + "030," + paper + "," + pause + ",1218,000,0,0,0,000,0,0,0\x03\r\n\x02" + "001,0," +
           head + "," + ribbon + ",1,2,6,0,00000000,1,000\x03\r\n\x02" + "1234,0\x03\r\n";
  };
  struct Case {
    const char* name;
    std::string answer;
    std::optional<std::string> words;
  };
  // A flag must be 0 or 1; a 2 makes the whole answer unreadable instead of counting as set. In
  // the short second line the head and ribbon fields are missing, so there is nothing to read them
  // from.
  const Case cases[] = {
      {"ready", hs("0", "0", "0", "0"), "ready"},
      {"paper out", hs("1", "0", "0", "0"), "out of paper"},
      {"paused", hs("0", "1", "0", "0"), "paused"},
      {"head up", hs("0", "0", "1", "0"), "head open"},
      {"ribbon out", hs("0", "0", "0", "1"), "out of ribbon"},
      {"all four", hs("1", "1", "1", "1"), "head open, out of paper, out of ribbon, paused"},
      {"a flag that is no flag", hs("2", "0", "0", "0"), std::nullopt},
      {"two lines only", "\x02" "030,0,0,1218\x03\r\n\x02" "001,0,0,0\x03\r\n", std::nullopt},
      {"short second line", "\x02" "030,0,0\x03\x02" "001,0\x03\x02" "1234,0\x03", std::nullopt},
      {"TSPL's byte", std::string(1, '\0'), std::nullopt},
  };
  for (const auto& c : cases) {
    auto read = read_zpl_host_status(c.answer);
    ASSERT_EQ(read.has_value(), c.words.has_value()) << c.name;
    if (!read) continue;
    // The ZPL flags are first turned into the status byte, so both languages share one set of
    // words. The words therefore follow a fixed order, not the order of the fields in the answer.
    EXPECT_EQ(status_words(status_byte_of_zpl(read->paper_out, read->paused, read->head_up, read->ribbon_out)),
              *c.words)
        << c.name;
  }
}

// An answer is one line whose CR, LF or both are dropped; a second line or a control character
// refuses it. Resolutions are matched exactly, not rounded: 200 dpi is about 7.9 dots per mm, yet
// it is refused and not read as 8.
TEST(TsplAnswers, ModelAndResolutionLines) {
  EXPECT_EQ(read_tspl_model("TE310\r\n"), "TE310");
  EXPECT_EQ(read_tspl_model("TTP-244 Pro\r"), "TTP-244 Pro");
  EXPECT_EQ(read_tspl_model(""), std::nullopt);
  EXPECT_EQ(read_tspl_model("TE310\r\nTE310\r\n"), std::nullopt);
  EXPECT_EQ(read_tspl_model(std::string("T\x01X\r\n")), std::nullopt);
  EXPECT_EQ(read_tspl_dpi("300\r\n"), 12u);
  EXPECT_EQ(read_tspl_dpi("203"), 8u);
  EXPECT_EQ(read_tspl_dpi("600\n"), 24u);
  EXPECT_EQ(read_tspl_dpi("200\r\n"), std::nullopt);
  EXPECT_EQ(read_tspl_dpi("300 dpi\r\n"), std::nullopt);
  EXPECT_EQ(read_tspl_dpi(""), std::nullopt);
}

// A language named outright beats a brand, so a TSC in ZPL mode is zpl, but naming both languages
// leaves it open. Markers must stand alone: "tscan" is not "tsc", and "1300dpi" is not 300 dpi.
// Two different resolutions, 203 in the name and 300 in the make, cancel out to null. The model is
// the make and model, or else the driver; the queue name is not used for it.
TEST(IdentityFromQueue, MarkersInNameMakeAndModelAndDriver) {
  struct Case {
    const char* name;
    const char* make_and_model;
    const char* driver;
    const char* expected;
  };
  const Case cases[] = {
      {"ZD420", "", "ZDesigner ZD420-300dpi ZPL", R"({"language":"zpl","dotsPerMm":12,"model":"ZDesigner ZD420-300dpi ZPL"})"},
      {"Shipping", "Zebra ZPL Label Printer", "", R"({"language":"zpl","dotsPerMm":null,"model":"Zebra ZPL Label Printer"})"},
      {"zebra_gk420d", "Local Raw Printer", "", R"({"language":"zpl","dotsPerMm":null,"model":"Local Raw Printer"})"},
      {"TSC_TE310", "TSC TE310", "", R"({"language":"tspl","dotsPerMm":null,"model":"TSC TE310"})"},
      {"labels", "TSPL label printer 300 DPI", "", R"({"language":"tspl","dotsPerMm":12,"model":"TSPL label printer 300 DPI"})"},
      {"warehouse-600dpi", "", "ZDesigner ZT610-600dpi ZPL", R"({"language":"zpl","dotsPerMm":24,"model":"ZDesigner ZT610-600dpi ZPL"})"},
      {"tscan-office", "HP LaserJet", "", R"({"language":null,"dotsPerMm":null,"model":"HP LaserJet"})"},
      {"office", "", "", R"({"language":null,"dotsPerMm":null,"model":null})"},
      {"zpl-or-tspl", "TSPL and ZPL", "", R"({"language":null,"dotsPerMm":null,"model":"TSPL and ZPL"})"},
      {"TSC in ZPL mode", "TSC TE210 ZPL", "", R"({"language":"zpl","dotsPerMm":null,"model":"TSC TE210 ZPL"})"},
      {"203dpi", "Zebra 300dpi", "", R"({"language":"zpl","dotsPerMm":null,"model":"Zebra 300dpi"})"},
      {"q1300dpi", "", "", R"({"language":null,"dotsPerMm":null,"model":null})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(to_json(identity_from_queue(c.name, c.make_and_model, c.driver)).dump(), c.expected) << c.name;
  }
}

// A printer that answers what its language answers, and nothing else.
std::function<std::string(const std::string&)> tspl_printer(bool knows_model, bool knows_dpi) {
  // Captured by value, because the returned function is called after the parameters are gone.
  return [=](const std::string& sent) -> std::string {
    // One zero byte, a real status answer meaning ready. Written as the literal "\0" it would
    // become an empty string, which is the same as silence.
    if (sent == "\x1b!?") return std::string(1, '\0');
    if (sent == tspl_model_query && knows_model) return "TE310\r\n";
    if (sent == tspl_dpi_query && knows_dpi) return "300\r\n";
    return "";
  };
}

std::function<std::string(const std::string&)> zpl_printer(const std::string& hi) {
  // The copy capture also copies the string behind the reference, so callers may pass a temporary.
  return [=](const std::string& sent) { return sent == "~HI" ? hi : std::string(); };
}

// The status question comes first, and a one-byte answer settles on TSPL even if the model and
// resolution questions then stay unanswered. Without it, ~HI is tried, and the model and
// resolution come from that single answer.
TEST(IdentifyPrinter, AsksTsplFirstThenZplOverTcp) {
  struct Case {
    const char* name;
    std::function<std::string(const std::string&)> printer;
    const char* expected;
    std::vector<std::string> asked;
  };
  const std::string status = "\x1b!?";
  // At 150 dpi the language and model are kept while the 6 dots per mm become null. The echoing
  // printer returns the three bytes of the status question, too many for a status byte, and its
  // echoed "~HI" has no frame, so nothing is learned.
  const Case cases[] = {
      {"TSPL answering everything", tspl_printer(true, true), R"({"language":"tspl","dotsPerMm":12,"model":"TE310"})",
       {status, tspl_model_query, tspl_dpi_query}},
      {"TSPL answering its status only", tspl_printer(false, false),
       R"({"language":"tspl","dotsPerMm":null,"model":null})", {status, tspl_model_query, tspl_dpi_query}},
      {"ZPL at 300 dpi", zpl_printer(zd421_hi), R"({"language":"zpl","dotsPerMm":12,"model":"ZD421-300dpi"})",
       {status, "~HI"}},
      {"ZPL at 150 dpi", zpl_printer("\x02LP2844-Z,V45,6,512KB\x03"),
       R"({"language":"zpl","dotsPerMm":null,"model":"LP2844-Z"})", {status, "~HI"}},
      {"a garbled ~HI answer", zpl_printer("\x02ZD421,V93\x03"), R"({"language":null,"dotsPerMm":null,"model":null})",
       {status, "~HI"}},
      {"no answer at all", [](const std::string&) { return std::string(); },
       R"({"language":null,"dotsPerMm":null,"model":null})", {status, "~HI"}},
      {"an echo is not a status byte", [](const std::string& sent) { return sent; },
       R"({"language":null,"dotsPerMm":null,"model":null})", {status, "~HI"}},
  };
  for (const auto& c : cases) {
    FakePlatform fake;
    std::vector<std::string> asked;
    // Records each question before answering, so the test can compare the exact sequence as well
    // as the result.
    fake.network.reply_to = [&](const std::string& sent) {
      asked.push_back(sent);
      return c.printer(sent);
    };
    auto r = identify_printer(TcpTarget{"192.168.1.60", 9100}, fake.platform);
    ASSERT_TRUE(r) << c.name << ": " << r.error();
    EXPECT_EQ(to_json(*r).dump(), c.expected) << c.name;
    EXPECT_EQ(asked, c.asked) << c.name;
    // The connection must be closed whatever the printer answered, silence included.
    EXPECT_TRUE(fake.network.last->closed);
  }
}

// The ZPL printer ignores the TSPL status question, so two writes are expected. The baud rate of
// the target must reach the port unchanged.
TEST(IdentifyPrinter, SerialPortsAreAskedTheSame) {
  FakePlatform fake;
  fake.serial.reply_to = zpl_printer(zd421_hi);
  auto r = identify_printer(SerialTarget{"/dev/ttyUSB0", 115200}, fake.platform);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(to_json(*r).dump(), R"({"language":"zpl","dotsPerMm":12,"model":"ZD421-300dpi"})");
  ASSERT_FALSE(fake.serial.settings.empty());
  EXPECT_EQ(fake.serial.settings[0].baud_rate, 115200u);
  EXPECT_EQ(fake.serial.writes(), (std::vector<std::string>{"\x1b!?", "~HI"}));
}

TEST(IdentifyPrinter, UnreachableAndUnknownQueues) {
  FakePlatform fake;
  // A printer that cannot be reached is an error, unlike one that connects and says nothing, which
  // gives an identity of nulls.
  fake.network.connect_error = "connection refused";
  auto tcp = identify_printer(TcpTarget{"192.168.1.60", 9100}, fake.platform);
  ASSERT_FALSE(tcp);
  EXPECT_NE(tcp.error().find("connection refused"), std::string::npos) << tcp.error();

  // The middle field of the queue entry is the make and model, and it wins over the driver as the
  // model. The resolution still comes from the driver name: 203 dpi gives 8.
  fake.spooler.printers = {{"ZD420", "ZD420,Zebra ZPL Label Printer,usb://Zebra/ZD420", "", 0}};
  fake.spooler.drivers["ZD420"] = "ZDesigner ZD420-203dpi ZPL";
  auto queue = identify_printer(SpoolerTarget{"ZD420"}, fake.platform);
  ASSERT_TRUE(queue) << queue.error();
  EXPECT_EQ(to_json(*queue).dump(), R"({"language":"zpl","dotsPerMm":8,"model":"Zebra ZPL Label Printer"})");
  EXPECT_EQ(fake.spooler.calls, std::vector<std::string>{"enumerate"}) << "nothing is opened, so nothing can print";

  auto missing = identify_printer(SpoolerTarget{"Gone"}, fake.platform);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "The printer 'Gone' is not in the system's printer list.");
}

// The language argument selects the question: for zpl, ~HS is the one thing sent. The answer sets
// the paper flag in line one and the head flag in line two, which together give byte 5.
TEST(ZplStatusQuery, AsksHsAndReadsItsThreeLines) {
  FakePlatform fake;
  fake.network.reply_to = [](const std::string& sent) -> std::string {
    if (sent != "~HS") return "";
    return "\x02" "030,1,0,1218,000,0,0,0,000,0,0,0\x03\r\n\x02" "001,0,1,0,1,2,6,0,00000000,1,000\x03\r\n\x02"
           "1234,0\x03\r\n";
  };
  auto r = query_printer_status(TcpTarget{"192.168.1.60", 9100}, fake.platform, PrinterLanguage::zpl);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(to_json(*r).dump(), R"({"byte":5,"text":"head open, out of paper"})");
  EXPECT_EQ(fake.network.last->sent, "~HS");

  FakePlatform silent;  // Zebra: some conditions suppress the answer
  auto none = query_printer_status(TcpTarget{"192.168.1.60", 9100}, silent.platform, PrinterLanguage::zpl);
  // Silence is a successful result with a null byte, not an error.
  ASSERT_TRUE(none);
  EXPECT_EQ(to_json(*none).dump(), R"({"byte":null,"text":"no status answer"})");

  FakePlatform garbled;
  // A single frame with too few fields. Its text differs from that for silence, so the user can
  // tell a quiet printer from one that answered something unreadable.
  garbled.serial.reply_to = [](const std::string&) { return std::string("\x02" "030,0\x03"); };
  auto bad = query_printer_status(SerialTarget{"/dev/ttyS0", {}}, garbled.platform, PrinterLanguage::zpl);
  ASSERT_TRUE(bad);
  EXPECT_EQ(to_json(*bad).dump(), R"({"byte":null,"text":"status answer not understood"})");
}

}  // namespace
}  // namespace tarvik::printer
