// Developer tools that make picture files in the game folder: bmpcut, chainbmp, bw2a, bw2a2,
// bw2a3, font2bmp; and the picture checks convgif, grptest and panoramatest.
#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/bmp_file.h"
#include "gfx/fill_copy.h"
#include "gfx/gif_decoder.h"
#include "gfx/load_picture.h"
#include "gfx/image_tag.h"
#include "gfx/window_image.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/glyph_source.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// The visible part of cell 0 of a loaded picture as a 24-bit picture of its own.
Surface VisiblePart(const Surface& picture) {
  Surface out;
  if (!HasPicture(picture)) return out;
  const int32_t width = VisibleCellWidth(picture);
  if (CreateSurface(out, width, picture.dib.height, 24))
    CopySurfaceRect(out, 0, 0, width, picture.dib.height, picture, 0, 0);
  return out;
}

Surface LoadVisiblePart(EngineState& s, const std::string& specifier) {
  Surface picture;
  LoadPicture(s, picture, specifier);
  if (!HasPicture(picture)) FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", specifier.c_str());
  return VisiblePart(picture);
}

void Save(EngineState& s, const Surface& picture, const std::string& name) {
  if (!SaveBmpFile(picture.dib, name)) FatalErrorf(s, "エラー", "%sが開けませんでした。", name.c_str());
}

int32_t ReadNumberAfterComma(EngineState& s) {
  ExpectComma(s);
  return ReadExpression(s);
}

// bmpcut "file", columns, rows: pieces of (width / columns) x (height / rows), saved as
// "_<file><column><row>.bmp".
void cmd_bmpcut(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  const int32_t columns = ReadNumberAfterComma(s);
  const int32_t rows = ReadNumberAfterComma(s);
  if (columns < 1 || rows < 1) FatalErrorf(s, "パラメータエラー", "bmpcutの分割数は1以上です。");
  const Surface picture = LoadVisiblePart(s, name);
  const int32_t piece_w = picture.dib.width / columns;
  const int32_t piece_h = picture.dib.height / rows;
  if (piece_w < 1 || piece_h < 1) FatalErrorf(s, "パラメータエラー", "bmpcutの分割数が画像より大きすぎます。");
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) {
      Surface piece;
      if (!CreateSurface(piece, piece_w, piece_h, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
      CopySurfaceRect(piece, 0, 0, piece_w, piece_h, picture, column * piece_w, row * piece_h);
      char suffix[32];
      std::snprintf(suffix, sizeof suffix, "%d%d.bmp", column, row);
      Save(s, piece, "_" + name + suffix);
    }
  }
}

// chainbmp "file": the picture appended to the right of "out.bmp" (made when missing).
void cmd_chainbmp(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  const Surface picture = LoadVisiblePart(s, name);
  Surface so_far;
  const char* out_name = "out.bmp";
  if (!LoadBmpFile(s, so_far, out_name)) {
    Save(s, picture, out_name);
    return;
  }
  so_far = VisiblePart(so_far);
  Surface chained;
  const int32_t width = so_far.dib.width + picture.dib.width;
  const int32_t height = std::max(so_far.dib.height, picture.dib.height);
  if (!CreateSurface(chained, width, height, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
  CopySurfaceRect(chained, 0, 0, so_far.dib.width, so_far.dib.height, so_far, 0, 0);
  CopySurfaceRect(chained, so_far.dib.width, 0, picture.dib.width, picture.dib.height, picture, 0, 0);
  Save(s, chained, out_name);
}

// An ALPHA picture (colour half, then mask half) from renderings of the same picture on black
// and on white: where the two agree the pixel is opaque (mask 0); elsewhere the mask is the mean
// over the channels of white - black and the colour is the black rendering.
Surface AlphaFromBlackAndWhite(EngineState& s, const Surface& black, const Surface& white, int32_t white_x) {
  const int32_t w = black.dib.width;
  const int32_t h = black.dib.height;
  Surface out;
  if (!CreateSurface(out, 2 * w, h, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
  for (int32_t y = 0; y < h; ++y) {
    const uint8_t* b = black.dib.row(y);
    const uint8_t* wh = white.dib.row(y) + 3 * static_cast<size_t>(white_x);
    uint8_t* colour = out.dib.row(y);
    uint8_t* mask = colour + 3 * static_cast<size_t>(w);
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t* bp = b + 3 * x;
      const uint8_t* wp = wh + 3 * x;
      int32_t m = 0;
      if (bp[0] != wp[0] || bp[1] != wp[1] || bp[2] != wp[2])
        m = std::clamp((wp[0] - bp[0] + wp[1] - bp[1] + wp[2] - bp[2]) / 3, 0, 255);
      std::copy(bp, bp + 3, colour + 3 * x);
      std::fill(mask + 3 * x, mask + 3 * x + 3, static_cast<uint8_t>(m));
    }
  }
  return out;
}

// The last component of a Shift_JIS path ("\" and "/" separate outside two-byte characters).
std::string FileNamePart(const std::string& path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') start = i + 1;
  }
  return path.substr(start);
}

void SaveAlphaInOut(EngineState& s, const Surface& picture, const std::string& name) {
  if (!MakeFoldersNoFollow(".", {"out"})) FatalErrorf(s, "エラー", "フォルダoutが作れません。");
  Save(s, picture, "out\\" + FileNamePart(name));
}

void RequireSameSize(EngineState& s, const Surface& a, int32_t width, int32_t height, const char* command) {
  if (a.dib.width != width || a.dib.height != height)
    FatalErrorf(s, "エラー", "%sの黒背景と白背景の画像の大きさが違います。", command);
}

// bw2a "file": the renderings "black\file" and "white\file" make "out\file".
void cmd_bw2a(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  const Surface black = LoadVisiblePart(s, "black\\" + name);
  const Surface white = LoadVisiblePart(s, "white\\" + name);
  RequireSameSize(s, white, black.dib.width, black.dib.height, "bw2a");
  SaveAlphaInOut(s, AlphaFromBlackAndWhite(s, black, white, 0), name);
}

// bw2a2 "black file", "white file", "result": two renderings named freely make "out\result".
void cmd_bw2a2(EngineState& s) {
  std::string black_name, white_name, result;
  ReadStringExpression(s, black_name);
  ExpectComma(s);
  ReadStringExpression(s, white_name);
  ExpectComma(s);
  ReadStringExpression(s, result);
  const Surface black = LoadVisiblePart(s, black_name);
  const Surface white = LoadVisiblePart(s, white_name);
  RequireSameSize(s, white, black.dib.width, black.dib.height, "bw2a2");
  SaveAlphaInOut(s, AlphaFromBlackAndWhite(s, black, white, 0), result);
}

// bw2a3 "file": one picture with the black rendering in its left half and the white one in its
// right half makes "out\file".
void cmd_bw2a3(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  const Surface both = LoadVisiblePart(s, name);
  const int32_t half = both.dib.width / 2;
  if (half < 1 || both.dib.width % 2 != 0)
    FatalErrorf(s, "エラー", "bw2a3の画像は黒背景と白背景を左右に並べた偶数幅の画像です。");
  Surface black;
  if (!CreateSurface(black, half, both.dib.height, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
  CopySurfaceRect(black, 0, 0, half, both.dib.height, both, 0, 0);
  SaveAlphaInOut(s, AlphaFromBlackAndWhite(s, black, both, half), name);
}

// font2bmp "face", width, height: a space, the digits, the capital letters and a row of
// punctuation signs, one per cell of width x height, white on black, saved as "testfont.bmp".
void cmd_font2bmp(EngineState& s) {
  std::string face;
  ReadStringExpression(s, face);
  const int32_t width = ReadNumberAfterComma(s);
  const int32_t height = ReadNumberAfterComma(s);
  const std::string characters = " 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~";
  const int64_t total = int64_t{width} * static_cast<int64_t>(characters.size());
  if (width < 1 || height < 1 || height > 1024 || total > kMaxDibDimension)
    FatalErrorf(s, "パラメータエラー", "font2bmpの文字の大きさが不正です。");
  CoverageMap map;
  map.Reset(static_cast<int32_t>(total), height);
  GlyphFont font;
  font.face_sjis = face;
  font.height = height;
  font.width = width;
  GlyphSource& glyphs = s.text.glyphs.source ? *s.text.glyphs.source : SystemGlyphSource();
  for (size_t i = 0; i < characters.size(); ++i) {
    if (!glyphs.DrawText(font, characters.substr(i, 1), static_cast<int32_t>(i) * width, 0, map))
      FatalErrorf(s, "エラー", "testfont.bmpを作れません。文字を描くフォントがありません。");
  }
  Surface picture;
  if (!CreateSurface(picture, map.width, map.height, 24)) FatalErrorf(s, "エラー", "メモリが足りません。");
  for (int32_t y = 0; y < map.height; ++y) {
    uint8_t* d = picture.dib.row(y);
    const uint8_t* c = map.coverage.data() + static_cast<size_t>(y) * static_cast<size_t>(map.width);
    for (int32_t x = 0; x < map.width; ++x) std::fill(d + 3 * x, d + 3 * x + 3, c[x]);
  }
  Save(s, picture, "testfont.bmp");
}

// convgif "file": a GIF (its first frame), or any other picture, copied into the top-left corner
// of the background.
void cmd_convgif(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  Surface picture;
  if (PictureExtension(name) == "gif") {
    std::string bytes;
    if (!ReadGameFile(name, bytes, false)) FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", name.c_str());
    if (!DecodeGifFirstFrame(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), picture.dib))
      FatalErrorf(s, "ロードエラー", "%sは読めない画像です。", name.c_str());
  } else {
    picture = LoadVisiblePart(s, name);
  }
  CopySurfaceRect(s.scene.background, 0, 0, picture.dib.width, picture.dib.height, picture, 0, 0);
  s.scene.background.name.clear();  // no longer the picture of any specifier
}

// grptest "file": shows the picture and writes how often each difference between a byte and the
// same byte of the pixel to its right occurs, "difference = count" a line, to "out.txt".
void cmd_grptest(EngineState& s) {
  std::string name;
  ReadStringExpression(s, name);
  const Surface picture = LoadVisiblePart(s, name);
  CopySurfaceRect(s.scene.screen_buffer, 0, 0, picture.dib.width, picture.dib.height, picture, 0, 0);
  ShowScreenBufferArea(s, FullRect(s.screen.width, s.screen.height));
  std::map<int32_t, int64_t> counts;
  for (int32_t y = 0; y < picture.dib.height; ++y) {
    const uint8_t* p = picture.dib.row(y);
    for (int32_t i = 0; i + 3 < 3 * picture.dib.width; ++i) ++counts[int32_t{p[i + 3]} - p[i]];
  }
  std::string text;
  for (const auto& [difference, count] : counts) {
    char line[48];
    std::snprintf(line, sizeof line, "%d = %lld\n", difference, static_cast<long long>(count));
    text += line;
  }
  if (!WriteFileAtomically(HostPathForWrite("out.txt"), text)) FatalErrorf(s, "エラー", "out.txtが開けませんでした。");
}

// panoramatest: the screen redrawn column by column, each column stretched taller the farther
// it lies from the centre, as on the inside of a cylinder.
void cmd_panoramatest(EngineState& s) {
  const int32_t w = s.screen.width;
  const int32_t h = s.screen.height;
  Surface& window = s.window_image.image;
  FillSurfaceRect(window, FullRect(w, h), 0);
  for (int32_t x = 0; x < w; ++x) {
    const int32_t distance = std::abs(2 * x - w);
    const int32_t column_h = h + static_cast<int32_t>(int64_t{h} * distance / (2 * int64_t{w}));
    StretchSurfaceRect(window, x, (h - column_h) / 2, 1, column_h, s.scene.screen_buffer, x, 0, 1, h);
  }
  ShowWindowArea(s, FullRect(w, h));
}

}  // namespace

void RegisterPictureToolCommands(CommandTable& t) {
  BindCommand(t, "bmpcut", cmd_bmpcut);
  BindCommand(t, "chainbmp", cmd_chainbmp);
  BindCommand(t, "bw2a", cmd_bw2a);
  BindCommand(t, "bw2a2", cmd_bw2a2);
  BindCommand(t, "bw2a3", cmd_bw2a3);
  BindCommand(t, "font2bmp", cmd_font2bmp);
  BindCommand(t, "convgif", cmd_convgif);
  BindCommand(t, "grptest", cmd_grptest);
  BindCommand(t, "panoramatest", cmd_panoramatest);
}
