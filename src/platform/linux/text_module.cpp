#include "platform/linux/linux_platform.h"
#include "printer/tspl/text/text_drawer.h"

// The entries the executable looks up after loading this module: the text
// drawer (FreeType, HarfBuzz and GLib load only with it) and fontconfig.
extern "C" __attribute__((visibility("default"))) tarvik::platform::Fonts* tarvik_system_fonts() {
  static tarvik::platform::linux_impl::FontconfigFonts fonts;
  return &fonts;
}

extern "C" __attribute__((visibility("default"))) tarvik::tspl::TextDrawer* tarvik_text_drawer(
    tarvik::platform::Fonts* system_fonts) {
  return &tarvik::tspl::shared_text_drawer(*system_fonts);
}
