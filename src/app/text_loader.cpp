#include <algorithm>
#include <mutex>

#include "platform/linux/module_loader.h"
#include "layout/text/text_drawer.h"

// The text drawer lives in tarvik-print-text.so (HarfBuzz brings GLib, which a
// print of plain text must not load), loaded at the first line it draws.

namespace tarvik::layout {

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

// The module's drawer, loaded at the first call of any of its methods: a
// label of printer text alone, or of pictures, never loads it.
class ModuleDrawer final : public TextDrawer {
 public:
  explicit ModuleDrawer(platform::Fonts& system_fonts) : system_fonts_(system_fonts) {}

  DrawnLine draw(std::string_view utf8, int cell_height, int window_left, int window_width) override {
    return loaded().draw(utf8, cell_height, window_left, window_width);
  }
  FaceMetrics metrics(const FaceChoice& face, double em) override { return loaded().metrics(face, em); }
  double measure(std::string_view utf8, const FaceChoice& face, double em) override {
    return loaded().measure(utf8, face, em);
  }
  DrawnLine draw(std::string_view utf8, const FaceChoice& face, double em, int window_left,
                 int window_width) override {
    return loaded().draw(utf8, face, em, window_left, window_width);
  }

 private:
  TextDrawer& loaded() {
    std::call_once(once_, [&] {
      std::string error;
      using Entry = TextDrawer* (*)(platform::Fonts*);
      if (auto entry = reinterpret_cast<Entry>(
              platform::linux_impl::module_entry("tarvik-print-text.so", "tarvik_text_drawer", error)))
        drawer_ = entry(&system_fonts_);
    });
    return drawer_ ? *drawer_ : unavailable_;
  }

  platform::Fonts& system_fonts_;
  std::once_flag once_;
  TextDrawer* drawer_ = nullptr;
  UnavailableDrawer unavailable_;
};

}  // namespace

TextDrawer& shared_text_drawer(platform::Fonts& system_fonts) {
  // Never destroyed: another thread may still draw while the process exits.
  static auto* drawer = new ModuleDrawer(system_fonts);
  return *drawer;
}

}  // namespace tarvik::layout
