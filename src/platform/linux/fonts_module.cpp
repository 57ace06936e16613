#include "platform/linux/linux_platform.h"
#include "platform/linux/module_loader.h"

namespace tarvik::platform::linux_impl {

std::vector<FontFile> TextModuleFonts::fonts_for(char32_t character) {
  std::call_once(load_once_, [this] {
    std::string error;
    using Entry = Fonts* (*)();
    if (auto entry = reinterpret_cast<Entry>(module_entry("tarvik-print-text.so", "tarvik_system_fonts", error)))
      fonts_ = entry();
  });
  return fonts_ ? fonts_->fonts_for(character) : std::vector<FontFile>{};
}

}  // namespace tarvik::platform::linux_impl
