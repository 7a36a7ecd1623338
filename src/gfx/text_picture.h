#pragma once
// Text pictures (the ":s" tag): one cell per colour, each an ALPHA cell whose colour half is
// the text in that colour on black, premultiplied by the text's coverage, and whose mask half
// is the text's mask. The glyphs are drawn by the text subsystem's picture renderer.
#include "gfx/image_tag.h"
#include "gfx/surface.h"

struct EngineState;

void BuildTextPicture(EngineState& s, Surface& surface, const TextPictureForm& form);
