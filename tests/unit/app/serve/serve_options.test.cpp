/*
 * Checks the two things browser mode decides from text: which port and open flag the command line
 * asks for, and whether a request's Host or Origin header names this server. Each is a table of
 * inputs run through one parameterized test. The header tables assume port 4100 is being served.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/serve/browser_mode.h"
#include "app/serve/loopback_host.h"

namespace tarvik::app {
namespace {

struct OptionsCase {
  std::vector<std::string> args;
  int port;  // -1: fails
  bool open;
  const char* error;
};

class ServeOptionsTable : public ::testing::TestWithParam<OptionsCase> {};

// A failing case compares only the error text and returns, because there are then no options to
// read; its open value is not looked at.
TEST_P(ServeOptionsTable, ReadPortAndOpen) {
  const auto& c = GetParam();
  auto options = parse_serve_args(c.args);
  if (c.port < 0) {
    ASSERT_FALSE(options);
    EXPECT_EQ(options.error(), c.error);
    return;
  }
  ASSERT_TRUE(options) << options.error();
  EXPECT_EQ(options->port, c.port);
  EXPECT_EQ(options->open, c.open);
}

// The port may follow as its own argument or after "=", and the two options come in either order.
// 0 and 65535 are both accepted, the ends of the range. The whole value must be a number, so "80x"
// is refused rather than read as 80, and "-1" after --port is taken as its value, not as an
// unknown option.
INSTANTIATE_TEST_SUITE_P(
    Table, ServeOptionsTable,
    ::testing::Values(OptionsCase{{}, default_serve_port, false, ""}, OptionsCase{{"--port", "0"}, 0, false, ""},
                      OptionsCase{{"--port=8080", "--open"}, 8080, true, ""},
                      OptionsCase{{"--open", "--port", "65535"}, 65535, true, ""},
                      OptionsCase{{"--port"}, -1, false, "--port needs a number"},
                      OptionsCase{{"--port", "65536"}, -1, false, "--port needs a number from 0 to 65535, got \"65536\""},
                      OptionsCase{{"--port", "80x"}, -1, false, "--port needs a number from 0 to 65535, got \"80x\""},
                      OptionsCase{{"--port", "-1"}, -1, false, "--port needs a number from 0 to 65535, got \"-1\""},
                      OptionsCase{{"--host", "0.0.0.0"}, -1, false, "unknown option \"--host\""}));

struct HostCase {
  const char* header;
  bool own;
};

class OwnHost : public ::testing::TestWithParam<HostCase> {};

TEST_P(OwnHost, IsLoopbackWithThePortServed) { EXPECT_EQ(is_own_host(GetParam().header, 4100), GetParam().own); }

// The port must be present and equal, and the host must match whole, letter case aside. A loopback
// name followed by more labels is a different host, and the IPv6 loopback is not accepted either.
INSTANTIATE_TEST_SUITE_P(Table, OwnHost,
                         ::testing::Values(HostCase{"127.0.0.1:4100", true}, HostCase{"localhost:4100", true},
                                           HostCase{"LocalHost:4100", true}, HostCase{"127.0.0.1:4101", false},
                                           HostCase{"127.0.0.1", false}, HostCase{"localhost", false},
                                           HostCase{"attacker.example:4100", false},
                                           HostCase{"localhost.attacker.example:4100", false},
                                           HostCase{"127.0.0.1:4100.attacker.example", false},
                                           HostCase{"[::1]:4100", false}, HostCase{"", false}));

struct OriginCase {
  const char* header;
  bool own;
};

class OwnOrigin : public ::testing::TestWithParam<OriginCase> {};

TEST_P(OwnOrigin, IsTheServedOrigin) { EXPECT_EQ(is_own_origin(GetParam().header, 4100), GetParam().own); }

// An origin is scheme, host and port with nothing after them, so https or a trailing slash makes
// it another one. Browsers send "null" for an origin they won't name.
INSTANTIATE_TEST_SUITE_P(Table, OwnOrigin,
                         ::testing::Values(OriginCase{"http://127.0.0.1:4100", true},
                                           OriginCase{"http://localhost:4100", true},
                                           OriginCase{"https://127.0.0.1:4100", false},
                                           OriginCase{"http://127.0.0.1:4100/", false},
                                           OriginCase{"http://attacker.example", false}, OriginCase{"null", false}));

}  // namespace
}  // namespace tarvik::app
