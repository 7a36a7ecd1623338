/*
 * Builds the entries of the button table and finds which button lies under a point. A sprite's
 * position and size are copied into its entry when that is made, and AddButton then derives the
 * far edges that HitTableButton compares with. Both hit tests leave out numbers at or below the
 * mask, but table entries are searched from the last to the first and text buttons from the first
 * on.
 */
#include "input/button_table.h"

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "gfx/transparency.h"

void AddButton(EngineState& s, ButtonEntry entry) {
  if (s.buttons.table.size() >= kMaxButtons)
    FatalErrorf(s, "エラー", "ボタン定義がオーバーフローしました。btndef命令は適切に使われていますか？");
  // The far edge is inclusive: x 10 and width 5 give 14. The sum is made in 64 bits so that it
  // cannot overflow on the way. A width of 0 puts x2 left of x, and such an entry is never hit.
  entry.x2 = static_cast<int32_t>(int64_t{entry.x} + entry.width - 1);
  entry.y2 = static_cast<int32_t>(int64_t{entry.y} + entry.height - 1);
  s.buttons.table.push_back(std::move(entry));
}

bool SpriteButtonEntry(const EngineState& s, int32_t sprite, int32_t number, ButtonKind kind, ButtonEntry& out) {
  if (sprite < 0 || sprite >= kSpriteCount) return false;
  const Sprite& sp = s.sprites.first[static_cast<size_t>(sprite)];
  if (sp.specifier.empty()) return false;
  out = ButtonEntry{};
  out.number = number;
  out.kind = kind;
  out.sprite = sprite;
  out.x = sp.x;
  out.y = sp.y;
  // A sprite without a picture gets size 0, so it can be in the table without being hit. The far
  // edges stay 0 here until AddButton fills them in.
  out.width = HasPicture(sp.picture) ? VisibleCellWidth(sp.picture) : 0;
  out.height = HasPicture(sp.picture) ? sp.picture.dib.height : 0;
  return true;
}

Sprite* ButtonSprite(EngineState& s, const ButtonEntry& entry) {
  if (entry.sprite < 0 || entry.sprite >= kSpriteCount) return nullptr;
  Sprite& sp = s.sprites.first[static_cast<size_t>(entry.sprite)];
  return sp.specifier.empty() ? nullptr : &sp;
}

namespace {

bool TransparentUnder(const EngineState& s, const ButtonEntry& b, int32_t px, int32_t py) {
  if (b.kind != ButtonKind::Sprite && b.kind != ButtonKind::Extended) return false;
  if (b.sprite < 0 || b.sprite >= kSpriteCount) return false;
  const Sprite& sp = s.sprites.first[static_cast<size_t>(b.sprite)];
  if (sp.specifier.empty() || !HasPicture(sp.picture)) return false;
  // The point is taken relative to the position stored in the entry, not to where the sprite is
  // now.
  return IsTransparentAt(sp.picture, px - b.x, py - b.y);
}

}  // namespace

int32_t HitTableButton(const EngineState& s, int32_t px, int32_t py) {
  const ButtonState& bs = s.buttons;
  // Going backwards lets a later entry win where rectangles overlap. One skipped for its mask or a
  // transparent pixel leaves the point to the entries before it.
  for (size_t i = bs.table.size(); i-- > 0;) {
    const ButtonEntry& b = bs.table[i];
    if (b.number <= bs.mask) continue;
    if (px < b.x || px > b.x2 || py < b.y || py > b.y2) continue;
    if (bs.transparent_hit && TransparentUnder(s, b, px, py)) continue;
    return static_cast<int32_t>(i);
  }
  return -1;
}

int32_t HitTextButton(const EngineState& s, int32_t px, int32_t py) {
  const TextWindow& w = s.text.window;
  const int32_t line_end = w.origin_x + w.columns * w.advance_x;
  const std::vector<TextButton>& buttons = s.display.text_buttons;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const TextButton& b = buttons[i];
    if (b.number <= s.buttons.mask) continue;
    const bool first_line = py > b.y1 && py < b.y1 + w.advance_y;
    // An x2 left of x1 marks a button that wraps. With x1 500 and x2 60 it runs from 500 to the
    // end of its first line, then from the window's origin to 60 on the next.
    if (b.x2 >= b.x1) {
      if (first_line && px > b.x1 && px < b.x2) return static_cast<int32_t>(i);
      continue;
    }
    const bool second_line = py > b.y1 + w.advance_y && py < b.y1 + 2 * w.advance_y;
    if ((first_line && px > b.x1 && px < line_end) || (second_line && px > w.origin_x && px < b.x2))
      return static_cast<int32_t>(i);
  }
  return -1;
}
