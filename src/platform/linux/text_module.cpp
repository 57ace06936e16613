#include "platform/linux/linux_platform.h"
#include "layout/text/font_text_drawer.h"

// The entries the executable looks up after loading this module: the text
// drawer (FreeType, HarfBuzz and GLib load only with it) and fontconfig. The
// drawer is made here, not through shared_text_drawer(): that name is the
// executable's loader of this very entry.
extern "C" __attribute__((visibility("default"))) tarvik::platform::Fonts* tarvik_system_fonts() {
  static tarvik::platform::linux_impl::FontconfigFonts fonts;
  return &fonts;
}

extern "C" __attribute__((visibility("default"))) tarvik::layout::TextDrawer* tarvik_text_drawer(
    tarvik::platform::Fonts* system_fonts) {
  // Never destroyed: another thread may still draw while the process exits.
  static auto* drawer = new tarvik::layout::FontTextDrawer(system_fonts);
  return drawer;
}
