/*
 * Forwards font questions to the implementation in the text module, loaded on the first question;
 * without it the answers are an empty list or no face.
 */
#include "platform/linux/linux_platform.h"
#include "platform/linux/module_loader.h"

namespace tarvik::platform::linux_impl {

Fonts* TextModuleFonts::module() {
  // A load that returns null also uses up load_once_, so fonts_ stays null and later calls do not
  // try again.
  std::call_once(load_once_, [this] {
    std::string error;
    using Entry = Fonts* (*)();
    if (auto entry = reinterpret_cast<Entry>(module_entry("tarvik-print-text.so", "tarvik_system_fonts", error)))
      fonts_ = entry();
  });
  return fonts_;
}

std::vector<FontFile> TextModuleFonts::fonts_for(char32_t character) {
  auto* fonts = module();
  return fonts ? fonts->fonts_for(character) : std::vector<FontFile>{};
}

std::vector<std::string> TextModuleFonts::families() {
  auto* fonts = module();
  return fonts ? fonts->families() : std::vector<std::string>{};
}

std::optional<FamilyFace> TextModuleFonts::face_of(const std::string& family, bool bold, bool italic) {
  auto* fonts = module();
  return fonts ? fonts->face_of(family, bold, italic) : std::nullopt;
}

}  // namespace tarvik::platform::linux_impl
