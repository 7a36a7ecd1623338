/*
 * Turns a parsed text tag into an ALPHA picture: default style, then the tag's own size and type
 * laid over it, then the renderer, then the attributes that make the surface read as one cell per
 * colour.
 */
#include "gfx/text_picture.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "text/text_picture_render.h"

void BuildTextPicture(EngineState& s, Surface& surface, const TextPictureForm& form) {
  if (form.from_variable && (form.variable < 0 || form.variable >= kVariableCount))
    FatalErrorf(s, "タグエラー", "タグの指定がおかしいです。");
  TextPictureStyle style = DefaultTextPictureStyle(s);
  if (form.size_given) {
    style.grid.glyph_width = form.char_width;
    style.grid.glyph_height = form.char_height;
    // A width of 24 with pitch 2 advances 26 pixels; the pitch does not affect the line advance.
    style.grid.advance_x = form.char_width + form.pitch;
    style.grid.advance_y = form.char_height;
  }
  if (form.type_given) style.mode = form.type;
  RenderTextPicture(s, surface, form.from_variable ? s.vars.str[form.variable] : form.text, form.colours, style);
  surface.trans_mode = TransMode::ALPHA;
  surface.premultiplied = true;
  surface.cells = static_cast<int32_t>(form.colours.size());
  surface.cell_delay = kTextPictureCellDelay;
  surface.loop_mode = kNoAnimationLoopMode;
}
