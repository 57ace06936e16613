/*
 * Feeds TSPL bytes to a virtual printer and checks which labels, cuts and diagnostics it announces
 * and what it replies. Both callbacks append to one ordered list of strings, so a single
 * comparison covers content and sequence. Status replies come back from receive() instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "printer/virtual_printer.h"

namespace tarvik::printer {
namespace {

struct Seen {
  std::vector<std::string> events;  // "label WxH copies [cut]" or "line N: message"
};

// The callbacks keep a reference to seen, so it must outlive the printer; each test declares it
// first.
VirtualPrinter make(Seen& seen, std::uint8_t status = 0) {
  return VirtualPrinter(
      status,
      [&seen](const tspl::render::RenderedLabel& l) {
        seen.events.push_back("label " + std::to_string(l.image.width) + "x" + std::to_string(l.image.height) + " " +
                              std::to_string(l.copies) + (l.cut ? " cut" : ""));
      },
      [&seen](const tspl::render::Diagnostic& d) {
        seen.events.push_back("line " + std::to_string(d.line) + ": " + d.message);
      });
}

TEST(VirtualPrinter, ACutRightAfterPrintBelongsToThatLabel) {
  Seen seen;
  auto printer = make(seen);
  printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nPRINT 1,2\r\n");
  EXPECT_TRUE(seen.events.empty()) << "held back until the next line or the end of the job";
  printer.receive("CUT\r\n");
  // 10 mm by 5 mm gives 80x40, which is 8 dots per mm.
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 2 cut"}));
  printer.end_of_job();
  EXPECT_EQ(seen.events.size(), 1u);
}

TEST(VirtualPrinter, ALabelIsAnnouncedAtTheEndOfTheJobOrWhenTheLineGoesQuiet) {
  Seen seen;
  auto printer = make(seen);
  printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nPRINT 1\r\n");
  printer.end_of_job();
  printer.receive("CLS\r\nPRINT 3\r\n");
  printer.idle();
  // idle() has already released the label, leaving nothing to cut. Line numbers restarted at
  // end_of_job() but not at idle(): CLS is 1, PRINT 2, CUT 3.
  printer.receive("CUT\r\n");
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 1", "label 80x40 3",
                                                   "line 3: CUT: nothing printed to cut after"}));
}

TEST(VirtualPrinter, StatusQueryIsAnsweredBetweenAnyTwoBytesAndLeavesTheLineWhole) {
  Seen seen;
  auto printer = make(seen, 0x20);
  EXPECT_EQ(printer.receive("SIZE 10 mm,5 mm\r\nCLS\r\nBA"), "");
  // The query is split after its ESC byte, so no reply is due until "!?" arrives.
  EXPECT_EQ(printer.receive("R 0,0,\x1b"), "");
  EXPECT_EQ(printer.receive("!?4,4\r\nPRINT 1\r\n\x1b!?"), "\x20\x20");
  printer.end_of_job();
  EXPECT_EQ(seen.events, (std::vector<std::string>{"label 80x40 1"})) << "no diagnostic: BAR 0,0,4,4 read whole";
}

}  // namespace
}  // namespace tarvik::printer
