// Glyphs from the installed fonts: FreeType draws them, fontconfig finds the face files, and
// HarfBuzz supplies the vertical forms of the "@" faces.
//
// Scripts name the faces of the original platform ("ＭＳ ゴシック" and the like). fontconfig
// alone would match those to some font without Japanese glyphs, so the usual names go through
// our own alias table to the IPA faces first; any other name goes to fontconfig, and a face
// without Japanese glyphs (or a character the face lacks) falls back to IPAGothic.
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine_modules.h"
#include "platform/fontconfig_init.h"
#include "platform/glyph_source.h"
#include "platform/sjis.h"

namespace {

constexpr char32_t kJapaneseProbe = 0x3042;  // あ: a face without it cannot show Japanese text

struct LoadedFace {
  FT_Face face = nullptr;
  hb_font_t* shaper = nullptr;  // substitutes the vertical forms
  int64_t cell_units = 1;       // ascent + descent in font units: the cell the height asks for
  int64_t ascent = 0;
  int64_t average_width = 1;    // font units of the average (half-width) character
  int64_t em_top = 0;           // font units from the top of the ideographic em box to the baseline
};

// Face names compared without case, blanks or full-width forms of ASCII.
std::u32string NormalisedName(const std::string& utf8) {
  std::u32string out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    if (c >= 0xFF01 && c <= 0xFF5E) c = c - 0xFF01 + 0x21;
    if (c == ' ' || c == 0x3000 || c == '\t') continue;
    if (c >= 'A' && c <= 'Z') c += 32;
    out.push_back(c);
  }
  return out;
}

// The usual face names of the original platform and the installed faces that stand in for them.
const char* AliasFamily(const std::string& face_utf8) {
  static const struct {
    const char32_t* name;
    const char* family;
  } kAliases[] = {
      {U"", "IPAGothic"},           {U"msゴシック", "IPAGothic"},     {U"msgothic", "IPAGothic"},
      {U"ゴシック", "IPAGothic"},   {U"osaka", "IPAGothic"},          {U"mspゴシック", "IPAPGothic"},
      {U"mspgothic", "IPAPGothic"}, {U"msuiゴシック", "IPAPGothic"},  {U"msuigothic", "IPAPGothic"},
      {U"メイリオ", "IPAPGothic"},  {U"meiryo", "IPAPGothic"},        {U"meiryoui", "IPAPGothic"},
      {U"ms明朝", "IPAMincho"},     {U"msmincho", "IPAMincho"},       {U"明朝", "IPAMincho"},
      {U"msp明朝", "IPAPMincho"},   {U"mspmincho", "IPAPMincho"},
  };
  const std::u32string key = NormalisedName(face_utf8);
  for (const auto& a : kAliases)
    if (key == a.name) return a.family;
  return nullptr;
}

// The font file fontconfig picks for a family, Japanese faces preferred; false when the pick
// cannot show Japanese text.
bool MatchFontFile(const std::string& family_utf8, std::string& file, int& index) {
  if (!EnsureFontconfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (!family_utf8.empty())
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family_utf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  FcCharSet* charset = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path &&
               FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) == FcResultMatch &&
               FcCharSetHasChar(charset, kJapaneseProbe);
  if (found) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

void Blit(const FT_Bitmap& bm, int64_t left, int64_t top, CoverageMap& target) {
  if (bm.pitch < 0) return;
  const bool mono = bm.pixel_mode == FT_PIXEL_MODE_MONO;
  if (!mono && bm.pixel_mode != FT_PIXEL_MODE_GRAY) return;
  for (unsigned row = 0; row < bm.rows; ++row) {
    const int64_t ty = top + row;
    if (ty < 0 || ty >= target.height) continue;
    const unsigned char* src = bm.buffer + static_cast<size_t>(row) * static_cast<size_t>(bm.pitch);
    uint8_t* dst = target.row(static_cast<int32_t>(ty));
    for (unsigned col = 0; col < bm.width; ++col) {
      const int64_t tx = left + col;
      if (tx < 0 || tx >= target.width) continue;
      const uint8_t v = mono ? ((src[col >> 3] >> (7 - (col & 7))) & 1 ? 255 : 0) : src[col];
      dst[tx] = std::max(dst[tx], v);
    }
  }
}

class FreeTypeSource final : public GlyphSource {
 public:
  ~FreeTypeSource() override {
    for (auto& [key, face] : by_file_) {
      if (face->shaper) hb_font_destroy(face->shaper);
      if (face->face) FT_Done_Face(face->face);
    }
    if (library_) FT_Done_FreeType(library_);
  }

  bool DrawText(const GlyphFont& font, std::string_view text, int32_t x, int32_t y, CoverageMap& target) override {
    if (font.height <= 0 || font.height > kMaxGlyphPixels || font.width < 0 || font.width > kMaxGlyphPixels)
      return false;
    std::lock_guard<std::mutex> lock(mutex_);
    LoadedFace* face = FaceNamed(font.face_sjis);
    if (!face) return false;
    int64_t pen = 0;  // 26.6 pixels along the line
    for (size_t i = 0; i < text.size(); ++i) {
      const unsigned char lead = static_cast<unsigned char>(text[i]);
      const bool two_byte = IsSjisLeadByte(lead);
      if (two_byte && i + 1 >= text.size()) break;
      const unsigned char trail = two_byte ? static_cast<unsigned char>(text[++i]) : 0;
      const char32_t c = SjisCodePoint(lead, trail);
      LoadedFace* f = face;
      if (c && FT_Get_Char_Index(f->face, c) == 0 && Fallback() && Fallback() != f) f = Fallback();
      if (font.vertical && two_byte)
        pen += DrawUpright(*f, font, c, x, y, pen, target);
      else if (font.vertical)
        pen += DrawTurned(*f, font, c, x, y, pen, target);
      else
        pen += DrawLevel(*f, font, c, x, y, pen, target);
    }
    return true;
  }

 private:
  // The em sizes (26.6 pixels) that give the asked cell: vertical from the cell height, the
  // horizontal one from the half-width width against the face's average character width.
  static int64_t EmForHeight(const LoadedFace& f, int32_t height) {
    return std::max<int64_t>(64, int64_t{height} * 64 * f.face->units_per_EM / f.cell_units);
  }
  static int64_t EmForWidth(const LoadedFace& f, const GlyphFont& font, int64_t em_for_height) {
    if (font.width == 0) return em_for_height;
    return std::clamp<int64_t>(int64_t{font.width} * 64 * f.face->units_per_EM / f.average_width, 64,
                               int64_t{kMaxGlyphPixels} * 64 * 4);
  }

  // Loads and renders a glyph at the face's current size; false when there is nothing to show.
  static bool Render(const LoadedFace& f, const GlyphFont& font, FT_UInt glyph) {
    const FT_Int32 flags = FT_LOAD_NO_BITMAP | (font.monochrome ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
    if (FT_Load_Glyph(f.face, glyph, flags) != 0) return false;
    if (font.weight >= 600) FT_GlyphSlot_Embolden(f.face->glyph);
    return FT_Render_Glyph(f.face->glyph, font.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) == 0;
  }

  // Horizontal writing: the glyph's top at y, its baseline at the ascent.
  int64_t DrawLevel(const LoadedFace& f, const GlyphFont& font, char32_t c, int32_t x, int32_t y, int64_t pen,
                    CoverageMap& target) {
    const int64_t em_v = EmForHeight(f, font.height);
    const int64_t em_h = EmForWidth(f, font, em_v);
    if (FT_Set_Char_Size(f.face, em_h, em_v, 72, 72) != 0) return 0;
    if (!Render(f, font, FT_Get_Char_Index(f.face, c))) return 0;
    const FT_GlyphSlot g = f.face->glyph;
    const int64_t baseline = y + (f.ascent * em_v / f.face->units_per_EM + 32) / 64;
    Blit(g->bitmap, x + pen / 64 + g->bitmap_left, baseline - g->bitmap_top, target);
    return g->advance.x;
  }

  // Vertical writing, two-byte character: upright in its vertical form, the em box centred in the
  // column (which is the cell height wide) with its top at the pen.
  int64_t DrawUpright(const LoadedFace& f, const GlyphFont& font, char32_t c, int32_t x, int32_t y, int64_t pen,
                      CoverageMap& target) {
    const int64_t em_across = EmForHeight(f, font.height);
    const int64_t em_along = EmForWidth(f, font, em_across);
    if (FT_Set_Char_Size(f.face, em_across, em_along, 72, 72) != 0) return em_along;
    if (!Render(f, font, VerticalForm(f, c))) return em_along;
    const FT_GlyphSlot g = f.face->glyph;
    const int64_t left = x + (int64_t{font.height} * 64 - em_across) / 128;
    const int64_t baseline = y + (pen + f.em_top * em_along / f.face->units_per_EM + 32) / 64;
    Blit(g->bitmap, left + g->bitmap_left, baseline - g->bitmap_top, target);
    return em_along;
  }

  // Vertical writing, single-byte character: drawn as on a horizontal line, then turned a
  // quarter turn clockwise so that its top faces the right edge of the column.
  int64_t DrawTurned(const LoadedFace& f, const GlyphFont& font, char32_t c, int32_t x, int32_t y, int64_t pen,
                     CoverageMap& target) {
    const int64_t em_v = EmForHeight(f, font.height);
    const int64_t em_h = EmForWidth(f, font, em_v);
    if (FT_Set_Char_Size(f.face, em_h, em_v, 72, 72) != 0) return 0;
    if (!Render(f, font, FT_Get_Char_Index(f.face, c))) return 0;
    const FT_GlyphSlot g = f.face->glyph;
    const int64_t length = std::max<int64_t>((g->advance.x + 63) / 64, g->bitmap_left + int64_t{g->bitmap.width});
    if (length <= 0 || length > kMaxGlyphPixels) return g->advance.x;
    turned_.Reset(static_cast<int32_t>(length), font.height);
    const int64_t baseline = (f.ascent * em_v / f.face->units_per_EM + 32) / 64;
    Blit(g->bitmap, g->bitmap_left, baseline - g->bitmap_top, turned_);
    const int64_t top = y + pen / 64;
    for (int32_t ty = 0; ty < turned_.height; ++ty) {
      const int64_t tx_target = int64_t{x} + font.height - 1 - ty;
      if (tx_target < 0 || tx_target >= target.width) continue;
      const uint8_t* src = turned_.row(ty);
      for (int32_t tx = 0; tx < turned_.width; ++tx) {
        const int64_t ty_target = top + tx;
        if (ty_target < 0 || ty_target >= target.height || !src[tx]) continue;
        uint8_t& d = target.row(static_cast<int32_t>(ty_target))[tx_target];
        d = std::max(d, src[tx]);
      }
    }
    return g->advance.x;
  }

  // The glyph of the character's vertical form (the font's `vert` substitution), or its plain
  // glyph when the face has none.
  static FT_UInt VerticalForm(const LoadedFace& f, char32_t c) {
    const FT_UInt plain = FT_Get_Char_Index(f.face, c);
    if (!f.shaper || !plain) return plain;
    hb_buffer_t* buffer = hb_buffer_create();
    const uint32_t cp = c;
    hb_buffer_add_utf32(buffer, &cp, 1, 0, 1);
    hb_buffer_set_direction(buffer, HB_DIRECTION_TTB);
    hb_buffer_guess_segment_properties(buffer);
    const hb_feature_t vert = {HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(f.shaper, buffer, &vert, 1);
    unsigned count = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
    const FT_UInt glyph = count == 1 && info[0].codepoint ? info[0].codepoint : plain;
    hb_buffer_destroy(buffer);
    return glyph;
  }

  LoadedFace* Open(const std::string& file, int index) {
    const std::string key = file + "#" + std::to_string(index);
    auto it = by_file_.find(key);
    if (it != by_file_.end()) return it->second.get();
    if (!library_ && FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return nullptr;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(library_, file.c_str(), index, &face) != 0) return nullptr;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
      FT_Done_Face(face);
      return nullptr;
    }
    auto loaded = std::make_unique<LoadedFace>();
    loaded->face = face;
    loaded->shaper = hb_ft_font_create_referenced(face);
    // The platform measures a font's cell as its ascent plus descent, the OS/2 "win" metrics
    // when the face has them.
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      loaded->ascent = os2->usWinAscent;
      loaded->cell_units = int64_t{os2->usWinAscent} + os2->usWinDescent;
    } else {
      loaded->ascent = face->ascender;
      loaded->cell_units = int64_t{face->ascender} - face->descender;
    }
    if (loaded->cell_units <= 0) {
      loaded->ascent = face->units_per_EM;
      loaded->cell_units = face->units_per_EM;
    }
    loaded->average_width = os2 && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : face->units_per_EM / 2;
    const int64_t typo_descent = os2 ? -int64_t{os2->sTypoDescender} : 0;
    loaded->em_top = face->units_per_EM - std::clamp<int64_t>(typo_descent, 0, face->units_per_EM / 2);
    LoadedFace* result = loaded.get();
    by_file_.emplace(key, std::move(loaded));
    return result;
  }

  LoadedFace* OpenFamily(const std::string& family_utf8) {
    std::string file;
    int index = 0;
    return MatchFontFile(family_utf8, file, index) ? Open(file, index) : nullptr;
  }

  LoadedFace* Fallback() {
    if (!fallback_tried_) {
      fallback_tried_ = true;
      fallback_ = OpenFamily("IPAGothic");
      if (!fallback_) fallback_ = OpenFamily("");
    }
    return fallback_;
  }

  LoadedFace* FaceNamed(const std::string& face_sjis) {
    auto it = by_name_.find(face_sjis);
    if (it != by_name_.end()) return it->second;
    const std::string face_utf8 = SjisToUtf8(face_sjis);
    const char* alias = AliasFamily(face_utf8);
    LoadedFace* face = OpenFamily(alias ? alias : face_utf8);
    if (!face) face = Fallback();
    by_name_.emplace(face_sjis, face);
    return face;
  }

  std::mutex mutex_;
  FT_Library library_ = nullptr;
  std::map<std::string, std::unique_ptr<LoadedFace>> by_file_;  // "file#index"
  std::map<std::string, LoadedFace*> by_name_;                  // face names as asked (Shift_JIS)
  LoadedFace* fallback_ = nullptr;
  bool fallback_tried_ = false;
  CoverageMap turned_;
};

}  // namespace

GlyphSource& SystemGlyphSource() {
  static FreeTypeSource source;
  return source;
}

// The entry of the font module (platform/engine_modules.h); the engine's SystemGlyphSource
// calls it.
MORVANE_MODULE_ENTRY GlyphSource* MorvaneSystemGlyphSource() { return &SystemGlyphSource(); }
