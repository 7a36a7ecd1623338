// The installed fonts live in their own module, so that a run that draws no installed-font text
// never maps FreeType, fontconfig and HarfBuzz nor reads the font configuration.
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "platform/engine_modules.h"
#include "platform/font_list.h"
#include "platform/glyph_source.h"

namespace {

// Stands in for the installed fonts when their module cannot be loaded: every text fails the
// way a missing font does, and the reason is printed once.
class MissingFontSource final : public GlyphSource {
 public:
  explicit MissingFontSource(std::string reason) : reason_(std::move(reason)) {}
  bool DrawText(const GlyphFont&, std::string_view, int32_t, int32_t, CoverageMap&) override {
    std::call_once(reported_, [this] { std::fprintf(stderr, "morvane: no installed fonts: %s\n", reason_.c_str()); });
    return false;
  }

 private:
  std::string reason_;
  std::once_flag reported_;
};

}  // namespace

GlyphSource& SystemGlyphSource() {
  static std::string error;
  static GlyphSource* const loaded = [] {
    using Entry = GlyphSource* (*)();
    auto entry = reinterpret_cast<Entry>(EngineModuleEntry(kFontModuleFile, "MorvaneSystemGlyphSource", &error));
    return entry ? entry() : nullptr;
  }();
  if (loaded) return *loaded;
  static MissingFontSource missing(error);
  return missing;
}

std::vector<std::string> InstalledJapaneseFontFamilies() {
  using Entry = void (*)(std::vector<std::string>*);
  std::string error;
  auto entry = reinterpret_cast<Entry>(EngineModuleEntry(kFontModuleFile, "MorvaneInstalledJapaneseFontFamilies", &error));
  std::vector<std::string> families;
  if (entry) {
    entry(&families);
  } else {
    std::fprintf(stderr, "morvane: no installed fonts: %s\n", error.c_str());
  }
  return families;
}
