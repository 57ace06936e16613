/*
 * Follows a request from raw bytes to the decision about its body. The bytes are first searched
 * for a complete head, header values are then picked out of that head, and the lengths and
 * encodings found there decide whether a body is taken or refused with a status and a text. Each
 * step has a bound, tested exactly at it and one past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/serve/request_head.h"
#include "app/serve/request_limits.h"

namespace tarvik::app {
namespace {

TEST(RequestHead, IsWholeAtTheBlankLineAndRefusedPastItsBound) {
  struct Case {
    const char* name;
    std::string received;
    HeadState state;
    std::size_t length;
  };
  const std::string get = "GET / HTTP/1.1\r\nHost: 127.0.0.1:4100\r\n\r\n";
  // The length is 0 unless the head is complete, and then counts the blank line but not the body.
  // The bound of 100 is inclusive: "GET /" is 5 bytes, " HTTP/1.1" 9 and the two line ends 4,
  // together 18, so 82 letters make exactly 100 and 83 make 101. With 100 bytes and no blank line
  // a head can no longer fit, while 99 may still grow.
  const Case cases[] = {
      {"nothing yet", "", HeadState::incomplete, 0},
      {"half a request line", "GET /inv", HeadState::incomplete, 0},
      {"headers without the blank line", "GET / HTTP/1.1\r\nHost: 127.0.0.1:4100\r\n", HeadState::incomplete, 0},
      {"bare line feeds end no head", "GET / HTTP/1.1\nHost: x\n\n", HeadState::incomplete, 0},
      {"a whole head", get, HeadState::complete, get.size()},
      {"a head and the body after it", get + "{\"cmd\":1}", HeadState::complete, get.size()},
      {"a head of exactly the bound", "GET /" + std::string(100 - 18, 'a') + " HTTP/1.1\r\n\r\n", HeadState::complete, 100},
      {"a head one byte over", "GET /" + std::string(100 - 17, 'a') + " HTTP/1.1\r\n\r\n", HeadState::too_large, 0},
      {"the bound reached without a blank line", std::string(100, 'a'), HeadState::too_large, 0},
      {"one byte short of the bound", std::string(99, 'a'), HeadState::incomplete, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto head = find_request_head(c.received, 100);
    EXPECT_EQ(head.state, c.state);
    EXPECT_EQ(head.length, c.length);
  }
}

TEST(RequestHead, HeaderValuesAreEveryOneAsSentLetterCaseOfTheNameAside) {
  // Spaces and tabs around a value are dropped, but "%3a" stays undecoded and an empty value still
  // counts as one. The name must match whole: "Hostname", "X-Host" and "Host " with a space before
  // the colon are other names.
  const std::string head =
      "POST /invoke HTTP/1.1\r\n"
      "Host: 127.0.0.1:4100\r\n"
      "content-length:  12 \r\n"
      "HOST:\t127.0.0.1%3a4100\r\n"
      "Host:\r\n"
      "Hostname: other\r\n"
      "Host : spaced\r\n"
      "X-Host: 127.0.0.1:4100\r\n"
      "\r\n";
  EXPECT_EQ(header_values(head, "Host"), (std::vector<std::string_view>{"127.0.0.1:4100", "127.0.0.1%3a4100", ""}));
  EXPECT_EQ(header_values(head, "Content-Length"), (std::vector<std::string_view>{"12"}));
  EXPECT_TRUE(header_values(head, "Transfer-Encoding").empty());
  // The request line is no header, whatever it holds.
  EXPECT_TRUE(header_values("Host: x HTTP/1.1\r\n\r\n", "Host").empty());
}

TEST(RequestLimits, ABodyIsTakenOnlyWithOnePlainLengthWithinTheBoundOrChunkedAlone) {
  struct Case {
    const char* name;
    const char* method;
    std::vector<std::string_view> lengths;
    std::vector<std::string_view> encodings;
    int status;  // 0: taken
    const char* text;
  };
  // The bound is 1024 * 1024 = 1048576 bytes. A row of digits too long for 64 bits is answered 413
  // like any other large length, not 400, so an overflow must not look like a malformed number.
  // Two lengths are refused even when they agree, since a request with more than one has no single
  // plain length.
  const Case cases[] = {
      {"a GET without a body", "GET", {}, {}, 0, ""},
      {"a call of a few bytes", "POST", {"42"}, {}, 0, ""},
      {"an empty POST that says so", "POST", {"0"}, {}, 0, ""},
      {"exactly the bound", "POST", {"1048576"}, {}, 0, ""},
      {"chunked, as Node's client sends a body", "POST", {}, {"chunked"}, 0, ""},
      {"chunked in capitals", "POST", {}, {"Chunked"}, 0, ""},
      {"one byte over", "POST", {"1048577"}, {}, 413, "The request is larger than the 1 MiB taken"},
      {"a length past 64 bits", "POST", {"99999999999999999999999"}, {}, 413,
       "The request is larger than the 1 MiB taken"},
      {"a POST without a length", "POST", {}, {}, 411, "A request with a body must give its Content-Length"},
      {"chunked with a length too", "POST", {"10"}, {"chunked"}, 400,
       "A request may not give both a Content-Length and a Transfer-Encoding"},
      {"another coding", "POST", {}, {"gzip, chunked"}, 400, "A request body is taken plain or chunked only"},
      {"chunked twice", "POST", {}, {"chunked", "chunked"}, 400, "A request body is taken plain or chunked only"},
      {"two lengths", "POST", {"10", "10"}, {}, 400, "A request may give its Content-Length once only"},
      {"a length that is no number", "POST", {"ten"}, {}, 400, "The Content-Length \"ten\" is not a number of bytes"},
      {"a negative length", "POST", {"-1"}, {}, 400, "The Content-Length \"-1\" is not a number of bytes"},
      {"a signed length", "POST", {"+1"}, {}, 400, "The Content-Length \"+1\" is not a number of bytes"},
      {"a length with more after it", "POST", {"10, 10"}, {}, 400,
       "The Content-Length \"10, 10\" is not a number of bytes"},
      {"an empty length", "POST", {""}, {}, 400, "The Content-Length \"\" is not a number of bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto refusal = refuse_body(c.method, c.lengths, c.encodings, 1024 * 1024);
    // A taken body has no refusal to read, so the status and text checks below are skipped.
    if (c.status == 0) {
      EXPECT_FALSE(refusal) << refusal->text;
      continue;
    }
    // Stops before the refusal is dereferenced when there is none.
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->status, c.status);
    EXPECT_EQ(refusal->text, c.text);
  }
  // Browser mode's own bound is named in its refusals, before the body and while it is read.
  auto over = refuse_body("POST", {"268435457"}, {}, RequestLimits{}.max_body);
  // 256 * 1024 * 1024 = 268435456, so the length above is one byte over and the one in the last
  // check is exactly at the bound. The text must be the same whether the length announced it or
  // the bytes read so far did.
  ASSERT_TRUE(over);
  EXPECT_EQ(over->text, "The request is larger than the 256 MiB taken");
  EXPECT_EQ(body_too_large(RequestLimits{}.max_body).text, over->text);
  EXPECT_FALSE(refuse_body("POST", {"268435456"}, {}, RequestLimits{}.max_body));
}

}  // namespace
}  // namespace tarvik::app
