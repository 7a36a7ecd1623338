// Bars and printed numbers over the scene: bar, barclear, prnum, prnumclear. A change shows at
// the next display update: the old and the new place are added to the DirtyRect.
#include "app/command_registry.h"
#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "input/bar_draw.h"
#include "script/command_table.h"
#include "script/expression.h"
#include "script/scanner.h"

namespace {

// The value goes into the %d of the message, so each message passed in needs exactly one integer
// placeholder. With 100 slots, 99 passes and 100 ends the run before it can index the array.
int32_t ReadSlotIndex(EngineState& s, const char* message_utf8) {
  const int32_t index = ReadExpression(s);
  if (index < 0 || index >= kBarSlots) FatalErrorf(s, "エラー", message_utf8, index);
  return index;
}

void cmd_bar(EngineState& s) {
  const int32_t index = ReadSlotIndex(s, "barの番号%dは0から99までです。");
  Bar bar;
  ExpectComma(s);
  bar.value = ReadExpression(s);
  ExpectComma(s);
  bar.x = ReadExpression(s);
  ExpectComma(s);
  bar.y = ReadExpression(s);
  ExpectComma(s);
  bar.width = ReadExpression(s);
  ExpectComma(s);
  bar.height = ReadExpression(s);
  ExpectComma(s);
  bar.maximum = ReadExpression(s);
  ExpectComma(s);
  bar.colour = ReadColour(s);
  Bar& slot = s.bars.bars[static_cast<size_t>(index)];
  // The slot still holds the old bar here, so its place is dirtied before the overwrite; otherwise
  // the old bar would stay on screen wherever the new one does not cover it. A free slot adds
  // nothing.
  AddBarDirty(s, slot);
  slot = bar;
  AddBarDirty(s, slot);
}

void cmd_barclear(EngineState& s) {
  for (Bar& bar : s.bars.bars) {
    AddBarDirty(s, bar);
    // A default Bar has x = -1, which marks the slot as free, so the drawing passes over it.
    bar = Bar{};
  }
}

void cmd_prnum(EngineState& s) {
  const int32_t index = ReadSlotIndex(s, "prnumの番号%dは0から99までです。");
  PrintedNumber number;
  ExpectComma(s);
  number.value = ReadExpression(s);
  // DrawNumber prints exactly three characters, so 1000 would show as 100 if it were let through.
  if (number.value < 0 || number.value > kMaxPrintedNumber) {
    FatalErrorf(s, "エラー", "prnumの数値%dは0から999までです。", number.value);
  }
  ExpectComma(s);
  number.x = ReadExpression(s);
  ExpectComma(s);
  number.y = ReadExpression(s);
  ExpectComma(s);
  number.digit_width = ReadExpression(s);
  ExpectComma(s);
  number.digit_height = ReadExpression(s);
  ExpectComma(s);
  number.colour = ReadColour(s);
  PrintedNumber& slot = s.bars.numbers[static_cast<size_t>(index)];
  // Same order as in cmd_bar: old place, overwrite, new place.
  AddPrintedNumberDirty(s, slot);
  slot = number;
  AddPrintedNumberDirty(s, slot);
}

void cmd_prnumclear(EngineState& s) {
  for (PrintedNumber& number : s.bars.numbers) {
    AddPrintedNumberDirty(s, number);
    number = PrintedNumber{};
  }
}

}  // namespace

void RegisterBarCommands(CommandTable& t) {
  BindCommand(t, "bar", cmd_bar);
  BindCommand(t, "barclear", cmd_barclear);
  BindCommand(t, "prnum", cmd_prnum);
  BindCommand(t, "prnumclear", cmd_prnumclear);
}
