#include "layout/text/font_text_drawer.h"

namespace tarvik::layout {

TextDrawer& shared_text_drawer(platform::Fonts& system_fonts) {
  // Never destroyed: another thread may still draw while the process exits.
  static auto* drawer = new FontTextDrawer(&system_fonts);
  // A process has one platform; tests bring a platform of their own each.
  drawer->use_system_fonts(&system_fonts);
  return *drawer;
}

}  // namespace tarvik::layout
