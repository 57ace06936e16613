// ZPL formats drawn by our reader, read back by an independent decoder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "raster/png.h"
#include "printer/zpl/reader.h"
#include "support/process.h"

namespace tarvik {
namespace {

using testing::run_process;

// mkdtemp replaces the X's inside the string's own buffer, so `pattern` then holds the new
// folder's path; an empty string means none could be made.
std::string temp_dir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tarvik-zpl-XXXXXX").string();
  return mkdtemp(pattern.data()) ? pattern : "";
}

// Each symbology at the module widths of 8 and 12 dots per mm printers.
TEST(ZplReadBack, EverySymbologyAndQrDecode) {
  struct Case {
    const char* field;  // after ^FO and ^BY
    const char* decoded;
  };
  // The EAN and UPC fields leave out the check digit, which the decoded text includes: 9638507
  // gives 3*(9+3+5+7) + 6+8+0 = 86, so 4 completes it to 90. ^FH lets _5E and _7E stand for ^ and
  // ~, which would otherwise begin commands.
  const Case cases[] = {
      {"^BCN,80,Y,N,N^FDTarvik-128^FS", "CODE-128:Tarvik-128"},
      {"^B3N,N,80,Y,N^FDTARVIK 39^FS", "CODE-39:TARVIK 39"},
      {"^BEN,80,Y,N^FD400638133393^FS", "EAN-13:4006381333931"},
      {"^B8N,80,Y,N^FD9638507^FS", "EAN-8:96385074"},
      {"^BUN,80,Y,N,Y^FD03600029145^FS", "UPC-A:036000291452"},
      {"^B2N,80,Y,N,N^FD12345678^FS", "I2/5:12345678"},
      {"^BKN,N,80,Y,N,A,B^FD40156^FS", "Codabar:A40156B"},
      {"^BQN,2,6^FDMA,https://tarvik.com/t/1Z999?x=1&y=2^FS", "QR-Code:https://tarvik.com/t/1Z999?x=1&y=2"},
      {"^FH^BCN,80,N,N,N^FDA_5EB_7EC^FS", "CODE-128:A^B~C"},
  };
  std::string dir = temp_dir();
  for (int module : {2, 3}) {
    for (const Case& c : cases) {
      std::string job = "^XA^CI28^PW1200^LL500^LH0,0^FO60,60^BY" + std::to_string(module) + ",3,80" + c.field + "^XZ";
      auto rendered = zpl::render_zpl_job(job);
      ASSERT_EQ(rendered.labels.size(), 1u) << job;
      for (const auto& d : rendered.diagnostics) ADD_FAILURE() << job << ": byte " << d.position << ": " << d.message;
      std::string path = dir + "/label.png";
      // The unnamed stream closes at the end of this statement, so the PNG is complete before
      // zbarimg opens it.
      std::ofstream(path, std::ios::binary) << raster::encode_png(rendered.labels.front().image);
      // Without upca.enable zbar reports a UPC-A symbol as EAN-13 with a leading 0.
      auto r = run_process({"zbarimg", "-q", "-Supca.enable", "-Sean13.enable", path});
      EXPECT_EQ(r.out, std::string(c.decoded) + "\n") << job << r.err;
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace tarvik
