/*
 * Assigns the four settings singly, so the PNG probe result survives each reset.
 */
#include "gfx/picture_load_state.h"

void ResetPictureLoadSettings(PictureLoadState& state) {
  state.default_trans_mode = TransMode::LEFTUP;
  state.jpeg_mode = 0;
  state.no_load_error = 0;
  state.dummy_on_miss = 0;
}
