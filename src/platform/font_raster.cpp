/*
 * Draws a line of text by finding a font file through fontconfig, opening it with FreeType and
 * adding each rendered glyph to the caller's coverage map. DrawTextCoverage drives the rest:
 * FaceFor supplies an open face, calling MatchFontFile for a name it has not met, CellMetrics
 * gives the scale from cell height to em size, and CodePoints splits the converted text. The
 * library, the face table and the size set on a face are shared between calls, so one mutex is
 * held for the whole draw.
 */
#include "platform/font_raster.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <mutex>
#include <utility>

#include "platform/fontconfig_init.h"
#include "platform/sjis.h"

namespace {

std::mutex g_font_mutex;
FT_Library g_library = nullptr;
// A null entry marks a name that could not be opened, so later calls do not search for it again.
std::map<std::string, FT_Face> g_faces;  // by face name as asked

// The installed font file that best matches the face name, Japanese faces first.
bool MatchFontFile(const std::string& face_utf8, std::string& file, int& index) {
  if (!EnsureFontconfig()) return false;
  FcPattern* pattern = FcPatternCreate();
  if (!pattern) return false;
  if (!face_utf8.empty()) FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face_utf8.c_str()));
  FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
  // FcFontMatch expects a pattern completed by both substitutions: the configuration's rules
  // first, then defaults for whatever is still unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (!match) return false;
  FcChar8* path = nullptr;
  bool found = FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path;
  if (found) {
    file = reinterpret_cast<const char*>(path);
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
  }
  FcPatternDestroy(match);
  return found;
}

// The caller must hold g_font_mutex, since this reads and fills the shared table without locking.
FT_Face FaceFor(const std::string& face_utf8) {
  auto it = g_faces.find(face_utf8);
  if (it != g_faces.end()) return it->second;
  FT_Face face = nullptr;
  std::string file;
  int index = 0;
  if ((g_library || FT_Init_FreeType(&g_library) == 0) && MatchFontFile(face_utf8, file, index))
    if (FT_New_Face(g_library, file.c_str(), index, &face) != 0) face = nullptr;
  if (face && !FT_IS_SCALABLE(face)) {
    FT_Done_Face(face);
    face = nullptr;
  }
  g_faces.emplace(face_utf8, face);
  return face;
}

// Decodes by lead byte: E3 81 82 starts with 3, becomes 0xC1 after the second byte and 0x3042
// after the third. A sequence cut off by the end of the string yields the bits read so far.
std::vector<char32_t> CodePoints(const std::string& utf8) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
    char32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
    ++i;
    for (int k = 0; k < extra && i < utf8.size(); ++k, ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[i]) & 0x3F);
    out.push_back(c);
  }
  return out;
}

// The cell height of the font in font units: the platform measures a font's height as its
// ascent plus descent (the OS/2 "win" metrics when present).
void CellMetrics(FT_Face face, int32_t& ascent, int32_t& descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascent = os2->usWinAscent;
    descent = os2->usWinDescent;
  } else {
    ascent = face->ascender;
    // FreeType gives the descender as negative below the baseline, hence the sign change.
    descent = -face->descender;
  }
  // DrawTextCoverage divides by this sum, so it must end up positive.
  if (ascent + descent <= 0) {
    ascent = face->units_per_EM;
    descent = 0;
  }
}

}  // namespace

bool DrawTextCoverage(const FontRequest& font, const std::string& text_sjis, int32_t x, int32_t y, CoverageMap& target) {
  // Height is a divisor below, so zero has to be refused here.
  if (font.height <= 0 || font.height > 4096 || font.width < 0 || font.width > 4096) return false;
  std::lock_guard<std::mutex> lock(g_font_mutex);
  FT_Face face = FaceFor(SjisToUtf8(font.face_sjis));
  if (!face) return false;
  int32_t ascent = 0, descent = 0;
  CellMetrics(face, ascent, descent);
  const int64_t cell_units = ascent + descent;
  // Em size that gives the asked cell height; the width scales a half-width character to
  // `width` pixels (0: the font's own proportions).
  const int64_t em_y = std::max<int64_t>(1, int64_t{font.height} * face->units_per_EM / cell_units);
  // With 1000 units per em, a 1250-unit cell and height 20, em_y is 16. Width 10 then gives em_x
  // 16, the natural shape, and width 5 gives 8, half as wide.
  const int64_t em_x = font.width > 0 ? std::max<int64_t>(1, int64_t{2} * font.width * em_y / font.height) : em_y;
  if (FT_Set_Pixel_Sizes(face, static_cast<FT_UInt>(em_x), static_cast<FT_UInt>(em_y)) != 0) return false;
  const int32_t baseline = y + static_cast<int32_t>(int64_t{ascent} * em_y / face->units_per_EM);
  const bool bold = font.weight >= 600;

  // The pen counts 1/64 pixels, FreeType's advance unit, so fractions of a pixel add up along the
  // line.
  int64_t pen = int64_t{x} * 64;
  for (char32_t c : CodePoints(SjisToUtf8(text_sjis))) {
    // Outlines only: a font's embedded bitmap strikes can be 1-bit, which the copy below (one
    // coverage byte per pixel) would read past.
    if (FT_Load_Char(face, c, FT_LOAD_NO_BITMAP) != 0) continue;
    // Thickens the outline, so it must come before rendering.
    if (bold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_GlyphSlot g = face->glyph;
    const FT_Bitmap& bm = g->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY || bm.pitch < 0) continue;
    const int64_t left = pen / 64 + g->bitmap_left;
    const int64_t top = int64_t{baseline} - g->bitmap_top;
    for (unsigned row = 0; row < bm.rows; ++row) {
      const int64_t ty = top + row;
      if (ty < 0 || ty >= target.height) continue;
      const unsigned char* src = bm.buffer + static_cast<int64_t>(row) * bm.pitch;
      for (unsigned col = 0; col < bm.width; ++col) {
        const int64_t tx = left + col;
        if (tx < 0 || tx >= target.width) continue;
        uint8_t& dst = target.coverage[static_cast<size_t>(ty) * static_cast<size_t>(target.width) + static_cast<size_t>(tx)];
        // The sum is taken as int and capped: 200 + 100 stores 255, where a byte would wrap to 44.
        dst = static_cast<uint8_t>(std::min(255, dst + src[col]));
      }
    }
    pen += g->advance.x;
  }
  return true;
}
