/*
 * Sends print commands through the dispatcher and checks both ends: the answer or error text, and
 * the exact bytes that reach a fake printer. Most cases are rows of one table, where a command
 * either answers null or fails with a given text. Arguments are read and the document is checked
 * before anything is delivered, so a refused command must leave the spooler untouched. The two
 * tests at the end cover an empty delivery and a network target.
 */
#include <gtest/gtest.h>

#include "commands/dispatcher.h"
#include "support/fake_platform.h"

namespace tarvik::commands {
namespace {

using testing::FakePlatform;

// Names the one queue the table's test sets up, so delivery to it succeeds.
const char* const spooler_target = R"({"type":"spooler","printerName":"Label Printer"})";
// The smallest document that is accepted: the size needs its name, though it may be empty, and
// there are no elements.
const char* const small_document = R"({"size":{"name":"","width":58,"height":40},"elements":[]})";

Json parse(const std::string& text) { return Json::parse(text); }

struct DispatchCase {
  const char* name;
  const char* command;
  std::string args;
  const char* error;                // nullptr: answers null
  // An empty string differs from nullopt: the spooler was called, but this printer received
  // nothing. The delivery failure case needs that, since the printer's absence only shows on
  // trying it.
  std::optional<std::string> sent;  // bytes at the printer; nullopt: the spooler is never reached
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, AnswersOrRejectsWithTheExactText) {
  const auto& c = GetParam();
  FakePlatform fake;
  // Creates the queue, so that the printer exists for the fake; "Gone" is left out and cannot be
  // opened.
  fake.spooler.queues["Label Printer"] = {};

  auto result = dispatch(c.command, parse(c.args), fake.platform);

  if (c.error) {
    ASSERT_FALSE(result.ok()) << result->dump();
    EXPECT_EQ(result.error(), c.error);
  } else {
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_TRUE(result->is_null());
  }
  // When no bytes are expected, an empty receive buffer would not be enough: even opening the
  // printer would count, so the list of calls itself must be empty.
  if (c.sent) {
    EXPECT_EQ(fake.spooler.queues["Label Printer"].received, *c.sent);
  } else {
    EXPECT_TRUE(fake.spooler.calls.empty()) << "nothing may reach the spooler";
  }
}

// Errors come in the order the arguments are read, so a bad target hides a bad document. Raw data
// keeps 0 and 255, and its expected string gives its length of 4 because a zero byte would end it.
// Options left out and options given as null send the same bytes. In the EAN-13 case the first
// twelve digits, weighted 1 and 3 in turn, sum to 20 + 3 * 23 = 89, so the check digit is 1. In
// the GS1-128 case the weights start with 3: 3 * 11 + 14 = 47, so it is 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, Dispatch,
    ::testing::Values(
        DispatchCase{"unknown_command", "print_documnet", "{}", "Command print_documnet not found", std::nullopt},
        DispatchCase{"names_are_case_sensitive", "Print_Raw", "{}", "Command Print_Raw not found", std::nullopt},
        DispatchCase{"missing_target", "print_raw", R"({"data":[]})",
                     "invalid args `target` for command `print_raw`: command print_raw missing required key target",
                     std::nullopt},
        DispatchCase{"key_in_another_case", "feed_label", std::string(R"({"Target":)") + spooler_target + "}",
                     "invalid args `target` for command `feed_label`: command feed_label missing required key target",
                     std::nullopt},
        DispatchCase{"data_element_out_of_range", "print_raw",
                     std::string(R"({"target":)") + spooler_target + R"(,"data":[1,256]})",
                     "invalid args `data` for command `print_raw`: invalid value: integer `256`, expected u8",
                     std::nullopt},
        DispatchCase{"data_element_fraction", "print_raw",
                     std::string(R"({"target":)") + spooler_target + R"(,"data":[1.5]})",
                     "invalid args `data` for command `print_raw`: invalid type: floating point `1.5`, expected u8",
                     std::nullopt},
        DispatchCase{"data_element_negative", "print_raw",
                     std::string(R"({"target":)") + spooler_target + R"(,"data":[-1]})",
                     "invalid args `data` for command `print_raw`: invalid value: integer `-1`, expected u8", std::nullopt},
        DispatchCase{"data_not_an_array", "print_raw",
                     std::string(R"({"target":)") + spooler_target + R"(,"data":"AB"})",
                     "invalid args `data` for command `print_raw`: invalid type: string \"AB\", expected a sequence",
                     std::nullopt},
        DispatchCase{"invalid_target_is_reported_before_the_document", "print_document",
                     R"({"target":{"type":"Serial","portName":"COM1"},"document":{"size":1}})",
                     "invalid args `target` for command `print_document`: unknown variant `Serial`, expected one of "
                     "`serial`, `spooler`, `tcp`",
                     std::nullopt},
        DispatchCase{"invalid_document", "print_document",
                     std::string(R"({"target":)") + spooler_target +
                         R"(,"document":{"size":{"width":58,"height":40},"elements":[]}})",
                     "invalid args `document` for command `print_document`: missing field `name`", std::nullopt},
        DispatchCase{"invalid_options", "print_document",
                     std::string(R"({"target":)") + spooler_target + R"(,"document":)" + small_document +
                         R"(,"options":{"copies":-1}})",
                     "invalid args `options` for command `print_document`: invalid value: integer `-1`, expected u32",
                     std::nullopt},
        DispatchCase{"raw_bytes_unchanged", "print_raw",
                     std::string(R"({"target":)") + spooler_target + R"(,"data":[0,34,255,10]})", nullptr,
                     std::string("\x00\x22\xff\x0a", 4)},
        DispatchCase{"feed", "feed_label", std::string(R"({"target":)") + spooler_target + "}", nullptr,
                     "FORMFEED\r\n"},
        DispatchCase{"document_without_options", "print_document",
                     std::string(R"({"target":)") + spooler_target + R"(,"document":)" + small_document + "}",
                     nullptr,
                     "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\nPRINT 1,1\r\n"},
        DispatchCase{"document_with_null_options", "print_document",
                     std::string(R"({"target":)") + spooler_target + R"(,"document":)" + small_document +
                         R"(,"options":null})",
                     nullptr,
                     "SIZE 58 mm,40 mm\r\nGAP 2 mm,0 mm\r\nDIRECTION 0,0\r\nREFERENCE 0,0\r\nCLS\r\nPRINT 1,1\r\n"},
        DispatchCase{"ean13_with_a_wrong_check_digit_is_not_printed", "print_document",
                     std::string(R"({"target":)") + spooler_target +
                         R"(,"document":{"size":{"name":"","width":58,"height":40},"elements":[)"
                         R"({"type":"text","id":"t","x":1,"y":1,"content":"Tea"},)"
                         R"({"type":"barcode","id":"b","x":1,"y":8,"content":"4006381333932","barcodeType":"ean13","height":10}]}})",
                     "EAN-13 check digit should be 1, not 2: 4006381333931", std::nullopt},
        DispatchCase{"gs1_128_with_a_wrong_check_digit_is_not_printed", "print_document",
                     std::string(R"({"target":)") + spooler_target +
                         R"(,"document":{"size":{"name":"","width":100,"height":150},"elements":[)"
                         R"({"type":"barcode","id":"b","x":1,"y":8,"content":"(01)09501101530004(10)A1","barcodeType":"GS1-128","height":10}]}})",
                     "(01) check digit should be 3, not 4", std::nullopt},
        DispatchCase{"delivery_failure_text_unchanged", "feed_label",
                     R"({"target":{"type":"spooler","printerName":"Gone"}})",
                     "Failed to open Windows printer 'Gone'. Check if it is plugged in and turned on.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty data array is valid input and not an error: it still goes through the whole delivery.
TEST(Dispatch, RawDataOfZeroBytesMakesOneEmptyDelivery) {
  FakePlatform fake;
  fake.spooler.queues["Label Printer"] = {};
  auto result = dispatch("print_raw", parse(std::string(R"({"target":)") + spooler_target + R"(,"data":[]})"),
                         fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  // The fake logs each write with its byte count. Exactly one "write 0" means the empty data was
  // neither skipped nor sent twice.
  EXPECT_EQ(std::count(fake.spooler.calls.begin(), fake.spooler.calls.end(), "write 0"), 1);
}

TEST(Dispatch, TestPrintNamesATcpTarget) {
  FakePlatform fake;
  auto result = dispatch("test_print", parse(R"({"target":{"type":"tcp","ip":"192.168.1.100","port":9100}})"),
                         fake.platform);
  ASSERT_TRUE(result.ok()) << result.error();
  // Stops here when no connection was made, before the pointer to the last one is used.
  ASSERT_TRUE(fake.network.last);
  // Searches for the quoted text with its line end, so the address must be the last thing inside
  // the quotes, in the form ip:port. The rest of the test label is left open.
  EXPECT_NE(fake.network.last->sent.find("\"Target: 192.168.1.100:9100\"\r\n"), std::string::npos);
  // One connection carries the whole label, to the same address that is printed on it.
  EXPECT_EQ(fake.network.connect_calls, std::vector<std::string>{"192.168.1.100:9100"});
}

}  // namespace
}  // namespace tarvik::commands
