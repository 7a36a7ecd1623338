/*
 * Fills a Surface from a specifier. LoadPicture runs LoadOnce, which resets the Surface, applies
 * the parsed tag, obtains the pixels and finally applies mask and filter; in jpegmode a second
 * LoadOnce may follow under another name. The tag has to be applied before the file is read,
 * because the PNG path takes its transparency mode and cell count from the Surface. The settings
 * in s.pictures decide whether a miss is fatal, silent or replaced by a small picture.
 */
#include "gfx/load_picture.h"

#include <cstring>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/colour_filter.h"
#include "gfx/image_tag.h"
#include "gfx/picture_decoders.h"
#include "gfx/picture_files.h"
#include "gfx/picture_mask.h"
#include "gfx/text_picture.h"
#include "text/name_logs.h"

namespace {

// The cases have no break because FatalErrorf does not return.
[[noreturn]] void SpecifierFailure(EngineState& s, SpecifierError error) {
  switch (error) {
    case SpecifierError::NoTextColour:
      FatalErrorf(s, "エラー", "画像タグ:sの次は色指定#rrggbbです。");
    case SpecifierError::BadRectangle:
      FatalErrorf(s, "エラー", "グラフィックファイルのタグ指定*が間違っています。");
    case SpecifierError::TooManyRectangles:
      FatalErrorf(s, "エラー", "矩形塗りつぶしの数は32個までです");
    case SpecifierError::BadTag:
    case SpecifierError::None:
      break;
  }
  FatalErrorf(s, "タグエラー", "タグの指定がおかしいです。");
}

// Without a tag letter the default mode set by LoadOnce stays. A mask tag begins as COPY, and the
// mask step in LoadOnce then handles the transparency.
void ApplyTag(EngineState& s, Surface& surface, const ImageTag& tag) {
  switch (tag.letter) {
    case TagLetter::None: break;
    case TagLetter::LeftUp: surface.trans_mode = TransMode::LEFTUP; break;
    case TagLetter::RightUp: surface.trans_mode = TransMode::RIGHTUP; break;
    case TagLetter::Copy:
    case TagLetter::Mask: surface.trans_mode = TransMode::COPY; break;
    case TagLetter::Alpha:
    case TagLetter::Text: surface.trans_mode = TransMode::ALPHA; break;
    case TagLetter::KeyColour:
      surface.trans_mode = TransMode::SELECT;
      surface.key_red = tag.key_red;
      surface.key_green = tag.key_green;
      surface.key_blue = tag.key_blue;
      break;
    case TagLetter::KeyIndex:
      surface.trans_mode = TransMode::SELECT;
      surface.key_index = tag.key_index;
      break;
  }
  const CellLayout& layout = tag.layout;
  // Without a suffix the cell fields keep the values they had after ResetSurface.
  if (!layout.given) return;
  surface.cells = layout.cells;
  surface.cell_delay = layout.cell_delay;
  surface.loop_mode = layout.loop_mode;
  surface.delay_table = layout.delays;
  surface.animation_start = NowMs(s);
}

// ">W,H,#rrggbb...": vertical stripes of W / n columns, one per colour.
void BuildRectangles(EngineState& s, Surface& surface, const std::string& source) {
  RectangleForm form;
  SpecifierError error = ParseRectangleForm(source, form);
  if (error != SpecifierError::None) SpecifierFailure(s, error);
  // The parser accepts zero, negative and huge sizes, so they are stopped here, before anything is
  // allocated.
  if (form.width < 1 || form.height < 1 || form.width > kMaxPictureDimension || form.height > kMaxPictureDimension ||
      !CreateSurface(surface, form.width, form.height, 24))
    SpecifierFailure(s, SpecifierError::BadRectangle);
  const int32_t n = static_cast<int32_t>(form.colours.size());
  // The parser guarantees n >= 1, so the division is defined. It rounds down: width 100 with 3
  // colours gives stripes of 33 columns, covering columns 0 to 98, and column 99 is not painted by
  // this loop.
  const int32_t stripe = form.width / n;
  for (int32_t y = 0; y < form.height; ++y) {
    uint8_t* row = surface.dib.row(y);
    for (int32_t k = 0; k < n; ++k) {
      const int32_t colour = form.colours[static_cast<size_t>(k)];
      for (int32_t x = k * stripe; x < (k + 1) * stripe; ++x) {
        // Pixels are stored blue, green, red: 0xFF8000 becomes the bytes 00, 80, FF.
        row[3 * x] = static_cast<uint8_t>(colour);
        row[3 * x + 1] = static_cast<uint8_t>(colour >> 8);
        row[3 * x + 2] = static_cast<uint8_t>(colour >> 16);
      }
    }
  }
}

// A picture found nowhere (after the Surface was given its name and tag).
// Returns true when loading goes on with a stand-in picture.
bool HandleMiss(EngineState& s, Surface& surface, const std::string& source, MissKind kind) {
  // Tested first, so the 2 x 2 picture takes precedence over the silent settings below.
  if (s.pictures.dummy_on_miss) {
    CreateSurface(surface, 2, 2, 24);
    return true;
  }
  // The Surface stays without a picture but keeps its name; in jpegmode LoadPicture then makes its
  // second attempt.
  if (s.pictures.jpeg_mode || s.pictures.no_load_error) return false;
  if (kind == MissKind::Archive) FatalErrorf(s, "エラー", "MVAアーカイブからファイル%sがみつかりません", source.c_str());
  FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", source.c_str());
}

void LoadOnce(EngineState& s, Surface& surface, const std::string& specifier) {
  // 1. The picture already held: back to the first cell.
  if (!surface.name.empty() && surface.name == specifier) {
    // The name is set before loading, so this also applies after a silent miss: asking for the
    // same specifier again does not search for the file again.
    surface.cell = 0;
    return;
  }
  // 2-3. A fresh Surface under the new name; "*" is a 1 x 1 placeholder.
  ResetSurface(surface);
  surface.name = specifier;
  surface.trans_mode = s.pictures.default_trans_mode;
  ImageSpecifier parsed;
  const SpecifierError error = ParseImageSpecifier(specifier, parsed);
  if (parsed.placeholder) {
    CreateSurface(surface, 1, 1, 24);
    surface.trans_mode = TransMode::LEFTUP;
    return;
  }
  if (error != SpecifierError::None) SpecifierFailure(s, error);

  // 4. Tag and cells; a text picture is complete here.
  ApplyTag(s, surface, parsed.tag);
  if (parsed.tag.letter == TagLetter::Text) {
    BuildTextPicture(s, surface, parsed.tag.text);
    return;
  }

  // 5. The file log keeps every picture name shown.
  const std::string& source = parsed.source;
  // Logged before the search, so missing files are recorded too, as are rectangle lists.
  // Placeholders and text pictures have already returned.
  if (s.logs.file_log_enabled) RecordName(s.logs.file_log, source);

  // 6-8. The picture: rectangles, or the file from wherever it is.
  bool found = true;
  if (IsRectangleSource(source)) {
    BuildRectangles(s, surface, source);
  } else {
    const PictureFileResult result = LoadPictureFile(s, surface, source);
    if (result.miss != MissKind::None) {
      if (!HandleMiss(s, surface, source, result.miss)) return;
      // Keeps the undecodable-picture error below for files that were really found.
      found = false;
    }
  }

  // 9. A separate mask picture makes an ALPHA picture of the colour picture.
  if (parsed.tag.letter == TagLetter::Mask && HasPicture(surface)) {
    if (surface.cells > 1) FatalErrorf(s, "エラー", "画像指定タグ:mファイル名のときは複数セル画像はサポートしていません。");
    Surface mask;
    // The mask goes through the whole loading path into a temporary Surface. The recursion ends
    // after one level, since a mask specifier cannot hold a complete ":m" tag.
    LoadPicture(s, mask, parsed.tag.mask_specifier);
    if (!CombineWithMask(surface, mask)) FatalErrorf(s, "エラー", "ロード失敗!");
  }

  // 10. Found but not decodable.
  if (found && !HasPicture(surface) && !s.pictures.jpeg_mode) FatalErrorf(s, "エラー", "ロード失敗!");

  // 12. The colour filter.
  if (!ApplyColourFilter(surface, parsed.filter)) FatalErrorf(s, "エラー", "フルカラー画像以外ではフィルタはかけられません");
}

// The specifier with a final extension "bmp" (any case) replaced by "jpg".
std::string JpegModeName(const std::string& specifier) {
  // Works on the whole specifier, so filter and tag survive: ":c;a.BMP" becomes ":c;a.jpg". A name
  // with another extension comes back unchanged.
  const size_t dot = specifier.rfind('.');
  if (dot == std::string::npos || PictureExtension(specifier) != "bmp") return specifier;
  return specifier.substr(0, dot + 1) + "jpg";
}

}  // namespace

void LoadPicture(EngineState& s, Surface& surface, const std::string& specifier_sjis) {
  LoadOnce(s, surface, specifier_sjis);
  if (!s.pictures.jpeg_mode || HasPicture(surface)) return;
  const std::string retry = JpegModeName(specifier_sjis);
  // If the name did not change, LoadOnce returns at its same-name check and the empty Surface
  // leads straight to the error below.
  LoadOnce(s, surface, retry);
  if (!HasPicture(surface)) FatalError(s, Sjis("ロードエラー(JPEGMODE)"), retry);
}
