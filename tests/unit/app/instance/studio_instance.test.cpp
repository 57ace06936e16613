/*
 * Checks the texts the studio exchanges and keeps: the request that hands a label file over, the
 * reply that carries the served address, the script that passes a label to the page, and the saved
 * window state. Most are tested as round trips, written by one function and read back by its
 * partner, with malformed input expected to yield no value.
 */
#include "app/instance/studio_instance.h"

#include <gtest/gtest.h>

#include "app/bridge/window_state.h"

namespace tarvik::app {
namespace {

TEST(StudioInstance, AHandoverCarriesItsLabelFileWhole) {
  // No label and a label with empty text are different cases: empty.json must come back as a
  // present label. The second text holds line breaks, quotes, a backslash and U+2028, which the
  // request must escape.
  const std::vector<std::optional<LabelFileArg>> cases = {
      std::nullopt,
      LabelFileArg{"shelf.json", R"({"name":"Shelf","size":{"width":50},"elements":[]})"},
      LabelFileArg{"Étiquette 1.json", "line one\nline two\t\"quoted\" \\ \xE2\x80\xA8 end"},
      LabelFileArg{"empty.json", ""},
  };
  for (const auto& label : cases) {
    std::string request = handover_request(label);
    EXPECT_EQ(request.find('\n'), std::string::npos) << "one line on the socket";
    auto read = read_handover(request);
    ASSERT_TRUE(read) << request;
    ASSERT_EQ(read->label.has_value(), label.has_value());
    if (label) {
      EXPECT_EQ(read->label->name, label->name);
      EXPECT_EQ(read->label->text, label->text);
    }
  }
}

TEST(StudioInstance, RequestsItCannotReadAreRefused) {
  // A label that is present but malformed refuses the whole request; it is not read as a request
  // without a label.
  for (const char* request : {"", "{}", "[]", "not json", R"({"open":{"name":"a.json"}})",
                              R"({"present":true,"open":{"name":1,"text":"x"}})",
                              R"({"present":true,"open":"a.json"})"}) {
    EXPECT_FALSE(read_handover(request)) << request;
  }
}

TEST(StudioInstance, TheServedAddressTravelsBack) {
  const std::string address = "http://127.0.0.1:47321/?t=abc-DEF_123";
  EXPECT_EQ(read_serve_address(serve_address_reply(address)), address);
  EXPECT_FALSE(read_serve_address(R"({"ok":true})"));
  EXPECT_FALSE(read_serve_address("garbage"));
  EXPECT_EQ(serve_instance_name(47321), "serve-47321");
}

// The file's text reaches the page as data: nothing in it can end the literal or the script.
TEST(StudioInstance, TheOpenLabelScriptHoldsTheTextAsOneStringLiteral) {
  // The text tries to close the string, the call and the script element, then adds U+2028 and
  // U+2029, which older JavaScript treats as line ends inside a literal.
  LabelFileArg label{"x.json", "\");alert(1);//</script>\xE2\x80\xA8\xE2\x80\xA9\n"};
  std::string script = open_label_script(label);
  EXPECT_NE(script.find(R"(\");alert(1);//\u003c/script>\u2028\u2029\n)"), std::string::npos) << script;
  EXPECT_EQ(script.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_EQ(script.find('<'), std::string::npos) << "it may stand inside an HTML <script> element";
  EXPECT_NE(script.find("window.__tarvikLabelFiles"), std::string::npos);
  EXPECT_NE(script.find("new Event(\"tarvik-label-file\")"), std::string::npos);
}

TEST(WindowState, ReadsWhatItWroteAndRefusesWhatNoWindowCanBe) {
  struct Case {
    const char* name;
    std::string text;
    // Empty when the text must be refused.
    std::optional<WindowState> expected;
  };
  // A negative place is kept (y is -20) while a size must be positive and whole. An x without a y
  // drops both, and a missing maximized reads as false.
  const std::vector<Case> cases = {
      {"size, place, maximised", R"({"width":1300,"height":900,"x":70,"y":-20,"maximized":true})",
       WindowState{1300, 900, 70, -20, true}},
      {"no place (Wayland)", R"({"width":1300,"height":900,"maximized":false})",
       WindowState{1300, 900, std::nullopt, std::nullopt, false}},
      {"half a place counts as none", R"({"width":1300,"height":900,"x":5})",
       WindowState{1300, 900, std::nullopt, std::nullopt, false}},
      {"zero width", R"({"width":0,"height":900})", std::nullopt},
      {"negative height", R"({"width":10,"height":-1})", std::nullopt},
      {"fractional size", R"({"width":1300.5,"height":900})", std::nullopt},
      {"huge size", R"({"width":99999999,"height":900})", std::nullopt},
      {"size as text", R"({"width":"1300","height":900})", std::nullopt},
      {"not an object", "[1300,900]", std::nullopt},
      {"not JSON", "width=1300", std::nullopt},
  };
  for (const auto& c : cases) {
    auto read = read_window_state(c.text);
    ASSERT_EQ(read.has_value(), c.expected.has_value()) << c.name;
    if (!read) continue;
    EXPECT_EQ(read->width, c.expected->width) << c.name;
    EXPECT_EQ(read->height, c.expected->height) << c.name;
    EXPECT_EQ(read->x, c.expected->x) << c.name;
    EXPECT_EQ(read->y, c.expected->y) << c.name;
    EXPECT_EQ(read->maximized, c.expected->maximized) << c.name;
    // Writing and reading again must also keep an absent place absent, which the comparison of x
    // covers.
    auto again = read_window_state(window_state_text(*read));
    ASSERT_TRUE(again) << c.name;
    EXPECT_EQ(again->x, read->x) << c.name;
    EXPECT_EQ(again->maximized, read->maximized) << c.name;
  }
}

}  // namespace
}  // namespace tarvik::app
