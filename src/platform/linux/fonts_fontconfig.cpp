#include <fontconfig/fontconfig.h>

#include "platform/linux/linux_platform.h"

namespace tarvik::platform::linux_impl {

namespace {
// Enough to get past a font that claims a character it cannot draw.
constexpr std::size_t kMaxFiles = 4;
}  // namespace

std::vector<FontFile> FontconfigFonts::fonts_for(char32_t character) {
  std::vector<FontFile> out;
  FcPattern* pattern = FcPatternCreate();
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, character);
  FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcFontSet* fonts = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
  for (int i = 0; fonts && i < fonts->nfont && out.size() < kMaxFiles; ++i) {
    FcPattern* font = fonts->fonts[i];
    FcCharSet* charset = nullptr;
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, character))
      continue;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    out.push_back({reinterpret_cast<const char*>(file), index});
  }
  if (fonts) FcFontSetDestroy(fonts);
  FcCharSetDestroy(wanted);
  FcPatternDestroy(pattern);
  return out;
}

}  // namespace tarvik::platform::linux_impl
