#pragma once
// ComposeFrame: the frame built in the CompositionBuffer from the scene, layer by layer, bottom
// to top:
//   1. the background (left out when an opaque full-screen layer of this frame hides it)
//   2. first-family sprites 999 ... humanz + 1 (lower numbers on top)
//   3. the standing pictures (in humanorder, the first letter on top; else left, centre, right)
//   4. with windowback: the filters, the second family, the text window, then step 5
//   5. first-family sprites humanz ... 0
//   6. without windowback: the second family (255 ... 0), then the filters (nega 1, monocro,
//      nega 2)
//   7. bars and printed numbers
//   8. without windowback: the text window
// Every layer is clipped to the area.
#include "gfx/pixel_rect.h"

struct EngineState;

// Composes the area (inclusive corners, cut to the screen; null: the whole screen).
void ComposeFrame(EngineState& s, const PixelRect* area);

// True when a layer this composition draws hides the whole screen, so the background is not
// copied: a drawn first-family sprite in COPY mode with alpha 255, or a drawn standing picture
// in COPY mode without translucency, covering the screen.
bool BackgroundIsCovered(const EngineState& s);
