/*
 * Pins the text of the TSPL test label and the short name it prints for a target. One test
 * compares a whole job byte for byte, another bounds the length of the web address in the QR code,
 * and a third shows that quotes and line breaks in a target name stay inside its TEXT string. The
 * table then calls target_label directly with spooler, TCP and serial targets and holds each
 * result to a literal and to a 24-byte ceiling.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "printer/target.h"
#include "printer/tspl/test_label.h"

namespace tarvik::tspl {
namespace {

using printer::PrintTarget;
using printer::SerialTarget;
using printer::SpoolerTarget;
using printer::TcpTarget;

// At 8 dots per millimetre 58 x 40 mm is 464 x 320 dots, so the box from 16,16 to 448,304 leaves
// 16 dots on every side. A change to layout or wording has to be made in this literal too.
TEST(TestLabel, WholeJobForATcpTarget) {
  EXPECT_EQ(test_label_job(TcpTarget{"192.168.1.100", 9100}),
            "SIZE 58 mm,40 mm\r\n"
            "GAP 2 mm,0 mm\r\n"
            "DIRECTION 0,0\r\n"
            "REFERENCE 0,0\r\n"
            "DENSITY 10\r\n"
            "SPEED 3\r\n"
            "CLS\r\n"
            "BOX 16,16,448,304,3\r\n"
            "TEXT 32,28,\"3\",0,1,1,\"TARVIK PRINT DESKTOP\"\r\n"
            "BAR 32,58,400,2\r\n"
            "TEXT 32,68,\"2\",0,1,1,\"Target: 192.168.1.100:9100\"\r\n"
            "TEXT 32,92,\"2\",0,1,1,\"Status: CONNECTED / READY\"\r\n"
            "BARCODE 32,124,\"128\",50,1,0,2,4,\"TARVIK-OK\"\r\n"
            "QRCODE 330,120,M,4,A,0,M2,\"https://tarvik.com\"\r\n"
            "BAR 32,240,400,2\r\n"
            "TEXT 32,252,\"1\",0,1,1,\"Hardware verified via TSPL driver\"\r\n"
            "PRINT 1,1\r\n");
}

// The QR symbol at cell width 4 from x 330 must end inside the 464-dot label.
// A version 2 symbol (25 modules, 100 dots) holds 26 bytes at level M.
TEST(TestLabel, MakerAddressFitsASmallSymbol) { EXPECT_LE(std::string(maker_web_address).size(), 26u); }

// Only the target line depends on the target.
TEST(TestLabel, TargetLineNamesTheTargetSafely) {
  // Each quote must come out as \["] and the CR LF must vanish, which leaves one unbroken string.
  std::string job = test_label_job(SpoolerTarget{"Shelf \"B\"\r\nCUT"});
  EXPECT_NE(job.find("TEXT 32,68,\"2\",0,1,1,\"Target: Shelf \\[\"]B\\[\"]CUT\"\r\n"), std::string::npos) << job;
  // A CR LF kept from the name would put CUT at the start of a line, where it reads as a command.
  EXPECT_EQ(job.find("\r\nCUT"), std::string::npos) << job;
}

struct TargetCase {
  std::string name;
  PrintTarget target;
  std::string label;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of dumping
// the bytes of the struct.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }


class TargetLabel : public ::testing::TestWithParam<TargetCase> {};

TEST_P(TargetLabel, NamesTheTargetInAtMost24Bytes) {
  const auto& c = GetParam();
  EXPECT_EQ(target_label(c.target), c.label);
  // Guards the table as well: an expected label typed too long fails here even if the function
  // returns it.
  EXPECT_LE(target_label(c.target).size(), 24u);
}

// Serial labels leave out the speed. The limit counts bytes but does not split a UTF-8 character:
// seven 4-byte characters make 28 bytes, so six remain.
INSTANTIATE_TEST_SUITE_P(
    Cases, TargetLabel,
    ::testing::Values(
        TargetCase{"spooler", SpoolerTarget{"Label Printer"}, "Label Printer"},
        TargetCase{"tcp", TcpTarget{"192.168.1.100", 9100}, "192.168.1.100:9100"},
        TargetCase{"tcp_ipv6", TcpTarget{"[::1]", 9100}, "[::1]:9100"},
        TargetCase{"serial_with_remark_kept", SerialTarget{"COM7 (BT)", 115200}, "COM7 (BT)"},
        TargetCase{"serial_long_remark_cut", SerialTarget{"COM12 (Standard Serial over Bluetooth link)", {}},
                   "COM12 (Standard Serial o"},
        TargetCase{"spooler_30_characters_cut_to_24", SpoolerTarget{"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234"},
                   "ABCDEFGHIJKLMNOPQRSTUVWX"},
        TargetCase{"exactly_24_bytes_kept", SpoolerTarget{"ABCDEFGHIJKLMNOPQRSTUVWX"}, "ABCDEFGHIJKLMNOPQRSTUVWX"},
        // 23 ASCII bytes and a 3-byte euro sign: byte 24 falls inside the sign.
        TargetCase{"cut_before_a_split_character", SpoolerTarget{"ABCDEFGHIJKLMNOPQRSTUVW\u20ac"},
                   "ABCDEFGHIJKLMNOPQRSTUVW"},
        // 22 ASCII bytes and a 2-byte e-acute end exactly at byte 24.
        TargetCase{"character_ending_at_24_kept", SpoolerTarget{"ABCDEFGHIJKLMNOPQRSTUV\u00e9Z"},
                   "ABCDEFGHIJKLMNOPQRSTUV\u00e9"},
        TargetCase{"four_byte_characters", SpoolerTarget{"\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7"},
                   "\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7\U0001F3F7"},
        TargetCase{"empty_name", SpoolerTarget{""}, ""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tarvik::tspl
