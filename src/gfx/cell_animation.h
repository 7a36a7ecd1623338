#pragma once
// The cell animation of a picture (sprites and standing pictures): at each animation tick the
// current cell moves on by the animation step once its delay has passed, and at the ends of the
// cell row it starts again, stops or turns back by the loop mode.
#include <cstdint>

#include "gfx/surface.h"

// Loop modes.
constexpr int32_t kLoopRepeat = 0;   // after the last cell comes the first
constexpr int32_t kLoopOnce = 1;     // stops on the last cell
constexpr int32_t kLoopBounce = 2;   // runs back and forth
constexpr int32_t kLoopNever = 3;    // does not animate

// The delay of the current cell: the cell delay, or the cell's entry of the delay table. 0 when
// there is none (a table shorter than the cells).
int64_t CurrentCellDelay(const Surface& picture);

// True when the picture animates at all: more than one cell, a loop mode other than 3, and a
// current delay above 0 and below the "never" delays (16777215 and above).
bool CellAnimationRuns(const Surface& picture);

// One animation step at time `now` (ms). Returns true when the cell changed and the picture must
// be drawn again (the animation start is then `now`). A cell outside the picture's cells is first
// brought back inside.
bool StepCellAnimation(Surface& picture, uint32_t now);
