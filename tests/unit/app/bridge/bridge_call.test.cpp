/*
 * Checks the path of a call from the page: a JSON message is parsed into a command with an
 * argument object, the command goes to the opener or to the dispatcher, and the outcome is packed
 * into one JSON answer. Tables drive the parsing, routing and address checks; in the first two a
 * null pointer decides whether a case expects success or failure. Routing runs against a fake
 * platform and recording callbacks, so a case can also tell which side was touched when a call
 * fails.
 */
#include "app/bridge/bridge_call.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_platform.h"

namespace tarvik::app {
namespace {

using json::Json;

struct ParseCase {
  const char* message;
  const char* command;  // nullptr: fails
  // Read according to command: with a command it is the JSON text of the expected arguments,
  // without one it is the exact error message.
  const char* args_or_error;
};

class CallMessages : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CallMessages, ReadIntoACommandAndAnArgumentObject) {
  const auto& c = GetParam();
  auto call = parse_bridge_call(c.message);
  if (!c.command) {
    ASSERT_FALSE(call);
    EXPECT_EQ(call.error(), c.args_or_error);
    // Leaves before the checks below, which dereference the call and so need a parsed one.
    return;
  }
  ASSERT_TRUE(call) << call.error();
  EXPECT_EQ(call->command, c.command);
  // Compared as parsed values, not as text, so the spacing used in the table does not matter.
  EXPECT_EQ(call->args, Json::parse(c.args_or_error));
}

// Absent and null arguments both come out as an empty object, while an array is refused with the
// command's name in the message. Unknown keys are ignored and the order of keys is free:
// {"args":{},"cmd":"x","extra":1} gives x with {}. A command that is not text, such as 5, counts
// as no command.
INSTANTIATE_TEST_SUITE_P(
    Table, CallMessages,
    ::testing::Values(
        ParseCase{R"({"cmd":"get_printer_queue","args":{"printerName":"P"}})", "get_printer_queue",
                  R"({"printerName":"P"})"},
        ParseCase{R"({"cmd":"list_printer_devices"})", "list_printer_devices", "{}"},
        ParseCase{R"({"cmd":"list_printer_devices","args":null})", "list_printer_devices", "{}"},
        ParseCase{R"({"args":{},"cmd":"x","extra":1})", "x", "{}"},
        ParseCase{R"({"cmd":"print_raw","args":[1,2]})", nullptr,
                  "The arguments of print_raw must be a JSON object, got sequence"},
        ParseCase{R"({"cmd":5})", nullptr, "The call names no command"},
        ParseCase{R"({"args":{}})", nullptr, "The call names no command"},
        ParseCase{R"(["cmd","args"])", nullptr, "The call is not a JSON object"},
        ParseCase{"{not json", nullptr, "The call is not a JSON object"}));

struct RouteCase {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* command;
  const char* args;
  const char* error;  // nullptr: succeeds
  // What the two opener callbacks must have received, in order; revealed paths carry the prefix
  // "reveal ".
  std::vector<std::string> launched;
  // True when the fake spooler must have recorded at least one call, which shows that the command
  // got through the dispatcher.
  bool reaches_spooler;
};

class BridgeRouting : public ::testing::TestWithParam<RouteCase> {};

TEST_P(BridgeRouting, SendsOpenerCallsToTheOpenerAndTheRestToTheDispatcher) {
  const auto& c = GetParam();
  testing::FakePlatform fake;
  std::vector<std::string> launched;
  // Both callbacks append to the same list, and the prefix in the second tells them apart. A URL
  // sent to the wrong callback would therefore fail the comparison even though its text is right.
  Opener opener(
      [&](const std::string& url) {
        launched.push_back(url);
        return ok();
      },
      [&](const std::string& path) {
        launched.push_back("reveal " + path);
        return ok();
      });
  auto result = run_bridge_call({c.command, Json::parse(c.args)}, fake.platform, opener);
  if (c.error) {
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), c.error);
  } else {
    EXPECT_TRUE(result) << result.error();
  }
  EXPECT_EQ(launched, c.launched);
  EXPECT_EQ(!fake.spooler.calls.empty(), c.reaches_spooler);
}

// Paths are unescaped once by JSON and once by C++: \\\\nas in a raw literal reaches the opener as
// \\nas, the same text the ordinary literal beside it spells. Only absolute paths are revealed;
// C:shelf.json has a drive but no separator after the colon, so it still depends on that drive's
// current folder and is refused.
INSTANTIATE_TEST_SUITE_P(
    Table, BridgeRouting,
    ::testing::Values(
        RouteCase{"opener_https", "plugin:opener|open_url", R"({"url":"https://tarvik.com/help"})", nullptr,
                  {"https://tarvik.com/help"}, false},
        RouteCase{"opener_mailto", "plugin:opener|open_url", R"({"url":"mailto:help@tarvik.com"})", nullptr,
                  {"mailto:help@tarvik.com"}, false},
        RouteCase{"opener_refuses_file", "plugin:opener|open_url", R"({"url":"file:///etc/passwd"})",
                  "Not allowed to open file:///etc/passwd", {}, false},
        RouteCase{"opener_missing_url", "plugin:opener|open_url", "{}",
                  "invalid args `url` for command `open_url`: command open_url missing required key url", {}, false},
        RouteCase{"opener_url_not_text", "plugin:opener|open_url", R"({"url":5})",
                  "invalid args `url` for command `open_url`: invalid type: integer `5`, expected a string", {},
                  false},
        RouteCase{"reveal_a_file", "plugin:opener|reveal_item_in_dir", R"({"path":"/home/ann/labels/shelf.json"})",
                  nullptr, {"reveal /home/ann/labels/shelf.json"}, false},
        RouteCase{"reveal_a_windows_file", "plugin:opener|reveal_item_in_dir",
                  R"({"path":"C:\\Users\\ann\\shelf.json"})", nullptr, {"reveal C:\\Users\\ann\\shelf.json"}, false},
        RouteCase{"reveal_a_network_file", "plugin:opener|reveal_item_in_dir",
                  R"({"path":"\\\\nas\\labels\\shelf.json"})", nullptr, {"reveal \\\\nas\\labels\\shelf.json"}, false},
        RouteCase{"reveal_a_drive_relative_path", "plugin:opener|reveal_item_in_dir", R"({"path":"C:shelf.json"})",
                  "Not allowed to reveal C:shelf.json", {}, false},
        RouteCase{"reveal_a_relative_path", "plugin:opener|reveal_item_in_dir", R"({"path":"labels/shelf.json"})",
                  "Not allowed to reveal labels/shelf.json", {}, false},
        RouteCase{"reveal_a_path_with_a_line_break", "plugin:opener|reveal_item_in_dir",
                  R"({"path":"/tmp/a\n--select"})", "Not allowed to reveal /tmp/a\n--select", {}, false},
        RouteCase{"reveal_without_a_path", "plugin:opener|reveal_item_in_dir", R"({"url":"/tmp/a"})",
                  "invalid args `path` for command `reveal_item_in_dir`: command reveal_item_in_dir missing required "
                  "key path",
                  {}, false},
        RouteCase{"other_plugin", "plugin:store|set", R"({"key":"a"})", "Command plugin:store|set not found", {},
                  false},
        // A command of the table named like a plug-in never reaches it either.
        RouteCase{"plugin_named_command", "plugin:opener|get_printer_queue", R"({"printerName":"P"})",
                  "Command plugin:opener|get_printer_queue not found", {}, false},
        RouteCase{"dispatched", "get_printer_queue", R"({"printerName":"P"})", nullptr, {}, true},
        RouteCase{"misspelt", "get_printer_queu", R"({"printerName":"P"})", "Command get_printer_queu not found", {},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

struct UrlCase {
  const char* url;
  bool openable;
};

class OpenableUrls : public ::testing::TestWithParam<UrlCase> {};

// The URL is added to the failure message because these cases have no names of their own.
TEST_P(OpenableUrls, AreWebMailAndTelephoneAddressesOnly) {
  EXPECT_EQ(is_openable_url(GetParam().url), GetParam().openable) << GetParam().url;
}

INSTANTIATE_TEST_SUITE_P(Table, OpenableUrls,
                         ::testing::Values(UrlCase{"https://tarvik.com", true}, UrlCase{"http://127.0.0.1:8/x", true},
                                           UrlCase{"HTTPS://TARVIK.COM", true}, UrlCase{"mailto:a@b.c", true},
                                           UrlCase{"tel:+3725551234", true}, UrlCase{"ftp://x", false},
                                           UrlCase{"file:///etc/passwd", false}, UrlCase{"javascript:alert(1)", false},
                                           UrlCase{"tarvik://localhost/", false}, UrlCase{"/relative", false},
                                           UrlCase{"https", false}, UrlCase{":https://x", false},
                                           UrlCase{"https://x\n--flag", false}, UrlCase{"", false}));

// The real opener shows files through the platform's launcher and names the
// file in its failure.
TEST(SystemOpener, RevealsFilesThroughThePlatformLauncher) {
  testing::FakePlatform fake;
  Opener opener = system_opener(fake.launcher);
  EXPECT_TRUE(opener.reveal_item_in_dir("/srv/labels/a.json"));
  // From here on the fake launcher reports this failure; the opener is expected to put its own
  // text and the path in front of it.
  fake.launcher.reveal_error = "No such file or directory";
  auto missing = opener.reveal_item_in_dir("/srv/labels/gone.json");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "Failed to reveal /srv/labels/gone.json: No such file or directory");
  // The failed path is listed as well, which proves that the error came back from the launcher and
  // not from a check made before it.
  EXPECT_EQ(fake.launcher.revealed, (std::vector<std::string>{"/srv/labels/a.json", "/srv/labels/gone.json"}));
}

// A result of null still gets its "ok" key, so the page can tell a command that returns nothing
// from one that failed.
TEST(AnswerEnvelope, CarriesTheResultOrTheErrorText) {
  EXPECT_EQ(answer_envelope(Json::array({1, 2})), R"({"ok":[1,2]})");
  EXPECT_EQ(answer_envelope(Json(nullptr)), R"({"ok":null})");
  EXPECT_EQ(answer_envelope(fail("Command x not found")), R"({"error":"Command x not found"})");
  // An error text carrying a system's non-UTF-8 bytes still makes a valid answer.
  EXPECT_EQ(answer_envelope(fail("bad \xff byte")), "{\"error\":\"bad \xEF\xBF\xBD byte\"}");
}

}  // namespace
}  // namespace tarvik::app
