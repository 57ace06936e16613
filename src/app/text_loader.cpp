#include <algorithm>
#include <mutex>

#include "platform/linux/module_loader.h"
#include "printer/tspl/text/text_drawer.h"

// The text drawer lives in tarvik-print-text.so (HarfBuzz brings GLib, which a
// print of plain text must not load), loaded at the first line it draws.

namespace tarvik::tspl {

namespace {

// Without the module no line can be drawn: every character it would have
// drawn is reported as missing, so the user is told.
class UnavailableDrawer final : public TextDrawer {
 public:
  DrawnLine draw(std::string_view utf8, int cell_height, int window_left, int) override {
    return nothing_drawn(utf8, cell_height, window_left, 0x80);
  }
  FaceMetrics metrics(const FaceChoice&, double em) override { return {em, em, true}; }
  double measure(std::string_view, const FaceChoice&, double) override { return 0; }
  DrawnLine draw(std::string_view utf8, const FaceChoice&, double em, int window_left, int) override {
    return nothing_drawn(utf8, static_cast<int>(em), window_left, 0x21);
  }

 private:
  // Characters from `least` up are named.
  static DrawnLine nothing_drawn(std::string_view utf8, int height, int window_left, unsigned char least) {
    DrawnLine out;
    out.left = window_left;
    out.height = height;
    for (std::size_t i = 0; i < utf8.size();) {
      std::size_t n = 1;
      while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
      std::string c(utf8.substr(i, n));
      if (static_cast<unsigned char>(c[0]) >= least && std::find(out.missing.begin(), out.missing.end(), c) == out.missing.end())
        out.missing.push_back(c);
      i += n;
    }
    return out;
  }
};

}  // namespace

TextDrawer& shared_text_drawer(platform::Fonts& system_fonts) {
  static std::once_flag once;
  static TextDrawer* drawer = nullptr;
  std::call_once(once, [&] {
    std::string error;
    using Entry = TextDrawer* (*)(platform::Fonts*);
    if (auto entry = reinterpret_cast<Entry>(platform::linux_impl::module_entry("tarvik-print-text.so",
                                                                               "tarvik_text_drawer", error)))
      drawer = entry(&system_fonts);
  });
  static UnavailableDrawer unavailable;
  return drawer ? *drawer : unavailable;
}

}  // namespace tarvik::tspl
