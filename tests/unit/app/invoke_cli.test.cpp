#include "app/invoke_cli.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/fake_platform.h"

namespace tarvik::app {
namespace {

// Texts from the system (a queue's job title, a driver's error text) are bytes,
// not always UTF-8: the answer replaces what is invalid and is still written.
TEST(InvokeCli, SystemTextsThatAreNotUtf8AreReplacedNotFatal) {
  struct Case {
    const char* name;
    const char* command;
    std::string args;
    int exit_code;
    std::string out;
  };
  const Case cases[] = {
      {"result", "get_printer_queue", R"({"printerName":"Q"})", 0,
       R"([{"id":7,"document_name":"Lab)" "\xEF\xBF\xBD" R"(l","status":"Queued / Pending","pages":1}])" "\n"},
      {"error", "feed_label", R"({"target":{"type":"serial","portName":"/dev/ttyX"}})", 1,
       "\"Failed to open port '/dev/ttyX' at 9600 baud: busy \xEF\xBF\xBD("
       ". Make sure the printer is turned ON and within Bluetooth range.\"\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FakePlatform fake;
    fake.spooler.queues["Q"].jobs = {{7, std::string("Lab\xE9l"), 0, 1}};
    fake.serial.open_errors["/dev/ttyX"] = "busy \xC3\x28";
    std::istringstream in;
    std::ostringstream out, err;
    int code = run_invoke(c.command, &c.args, in, out, err, fake.platform);
    EXPECT_EQ(code, c.exit_code);
    EXPECT_EQ(out.str(), c.out);
    EXPECT_EQ(err.str(), "");
  }
}

}  // namespace
}  // namespace tarvik::app
