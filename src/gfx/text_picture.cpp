#include "gfx/text_picture.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"

void BuildTextPicture(EngineState& s, Surface& surface, const TextPictureForm& form) {
  if (form.from_variable && (form.variable < 0 || form.variable >= kVariableCount))
    FatalErrorf(s, "タグエラー", "タグの指定がおかしいです。");
  surface.trans_mode = TransMode::ALPHA;
  surface.premultiplied = true;
  surface.cells = static_cast<int32_t>(form.colours.size());
  surface.cell_delay = kTextPictureCellDelay;
  surface.loop_mode = kNoAnimationLoopMode;
  // TODO(text): the glyph renderer for pictures (sprite text font, filtering, shadow and outline
  // modes) is part of the text window's font code.
  CommandNotAvailable(s, Sjis("画像タグ:s").c_str());
}
