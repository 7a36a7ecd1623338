/*
 * Asks fontconfig for the scalable fonts that cover Japanese and reduces the answer to a sorted
 * list of distinct family names. Fontconfig must be initialised first; if that or the query fails,
 * the list comes back empty.
 */
#include "platform/font_list.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstring>

#include "platform/engine_modules.h"
#include "platform/fontconfig_init.h"

std::vector<std::string> InstalledJapaneseFontFamilies() {
  std::vector<std::string> families;
  if (!EnsureFontconfig()) return families;
  FcPattern* pattern = FcPatternCreate();
  // The listed patterns carry only the properties named here, so the loop below can read a name's
  // language only because FC_FAMILYLANG is requested.
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_SCALABLE, nullptr);
  if (pattern && objects) {
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
      for (int i = 0; i < set->nfont; ++i) {
        FcPattern* font = set->fonts[i];
        FcChar8* name = nullptr;
        std::string chosen;
        // Family names and their languages are parallel lists, so index k pairs them. The first
        // name is the fallback and the first one tagged "ja" replaces it: with names tagged "en",
        // "ja", the second is chosen.
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &name) == FcResultMatch; ++k) {
          FcChar8* lang = nullptr;
          bool japanese = FcPatternGetString(font, FC_FAMILYLANG, k, &lang) == FcResultMatch &&
                          std::strcmp(reinterpret_cast<const char*>(lang), "ja") == 0;
          if (k == 0 || japanese) chosen = reinterpret_cast<const char*>(name);
          if (japanese) break;
        }
        if (!chosen.empty() && chosen[0] != '@') families.push_back(chosen);
      }
      FcFontSetDestroy(set);
    }
  }
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  std::sort(families.begin(), families.end());
  // std::unique drops only adjacent equals, hence the sort before it; several styles of one family
  // yield the same name.
  families.erase(std::unique(families.begin(), families.end()), families.end());
  return families;
}

// The entry of the font module (platform/engine_modules.h); the engine's
// InstalledJapaneseFontFamilies calls it.
MORVANE_MODULE_ENTRY void MorvaneInstalledJapaneseFontFamilies(std::vector<std::string>* out) {
  *out = InstalledJapaneseFontFamilies();
}
