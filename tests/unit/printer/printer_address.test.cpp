/*
 * Checks how a typed printer address is sorted into IPv4, bracketed IPv6 or host name, and which
 * texts are refused with what message. A second test covers the names under the reserved top-level
 * domain invalid.
 */
#include "printer/printer_address.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tarvik::printer {
namespace {

TEST(PrinterAddress, FormsAndRefusals) {
  struct Case {
    const char* host;
    std::optional<AddressForm> form;  // nullopt: refused with `error`
    // Null for accepted hosts, where the loop does not read it.
    const char* error;
  };
  const Case cases[] = {
      {"192.168.1.100", AddressForm::ipv4, nullptr},
      {"0.0.0.0", AddressForm::ipv4, nullptr},
      {"255.255.255.255", AddressForm::ipv4, nullptr},
      {"[::1]", AddressForm::ipv6, nullptr},
      {"[fe80::1%2]", AddressForm::ipv6, nullptr},
      {"[::ffff:10.0.0.1]", AddressForm::ipv6, nullptr},
      {"printer.local", AddressForm::host_name, nullptr},
      {"zebra-dock-3.example.lan", AddressForm::host_name, nullptr},
      {"localhost", AddressForm::host_name, nullptr},
      {"LABEL_PRN01", AddressForm::host_name, nullptr},
      {"printer.local.", AddressForm::host_name, nullptr},
      {"3com.example", AddressForm::host_name, nullptr},
      {"999.1.1.1", std::nullopt, "999.1.1.1 is not an IP address or a host name"},
      {"256.0.0.1", std::nullopt, "256.0.0.1 is not an IP address or a host name"},
      {"10.0.0", std::nullopt, "10.0.0 is not an IP address or a host name"},
      {"1.2.3.4.5", std::nullopt, "1.2.3.4.5 is not an IP address or a host name"},
      {"printer..local", std::nullopt, "printer..local is not an IP address or a host name"},
      {"-printer.local", std::nullopt, "-printer.local is not an IP address or a host name"},
      {"printer-.local", std::nullopt, "printer-.local is not an IP address or a host name"},
      {"my printer", std::nullopt, "my printer is not an IP address or a host name"},
      {"http://printer", std::nullopt, "http://printer is not an IP address or a host name"},
      {"[printer.local]", std::nullopt, "[printer.local] is not an IP address or a host name"},
      {"[::1", std::nullopt, "[::1 is not an IP address or a host name"},
      {"::1", std::nullopt, "An IPv6 address goes in brackets: [::1]"},
      {"", std::nullopt, " is not an IP address or a host name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.host);
    auto form = check_printer_address(c.host);
    // Must stop on a mismatch: the branches below read either the value or the error, and just one
    // of them exists.
    ASSERT_EQ(form.ok(), c.form.has_value());
    if (c.form) {
      EXPECT_EQ(*form, *c.form);
    } else {
      EXPECT_EQ(form.error(), c.error);
    }
  }
  // DNS allows 63 characters in a label, so 63 pass and 64 do not.
  std::string longest(63, 'a');
  EXPECT_TRUE(check_printer_address(longest + ".lan").ok());
  EXPECT_FALSE(check_printer_address(longest + "a.lan").ok());
}

// The last label decides, without regard to case or a closing dot; invalid.lan at the end, or
// invalid as part of a longer label, does not count.
TEST(PrinterAddress, ReservedInvalidNames) {
  for (const char* host : {"printer.invalid", "PRINTER.INVALID", "invalid", "a.b.invalid."}) {
    EXPECT_TRUE(is_reserved_invalid_name(host)) << host;
  }
  for (const char* host : {"printer.local", "invalidprinter.lan", "printer.invalid.lan"}) {
    EXPECT_FALSE(is_reserved_invalid_name(host)) << host;
  }
}

}  // namespace
}  // namespace tarvik::printer
