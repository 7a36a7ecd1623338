/*
 * Runs a string of one-letter commands on the sprite table and the sound channels, in one pass
 * from left to right. ActionReader keeps the position, and each command takes its numbers and
 * separators from it. A command takes effect as soon as it is read, so a mistake further on ends
 * the run after the earlier ones have been carried out. Sprite changes are only marked dirty here,
 * not drawn.
 */
#include "input/button_actions.h"

#include <algorithm>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "app/message_pump.h"
#include "gfx/scene_state.h"
#include "sound/sound_channels.h"

namespace {

struct ActionReader {
  const std::string& text;
  size_t pos = 0;
  bool AtEnd() const { return pos >= text.size(); }
  // The end reads as a zero character, which matches no digit, blank or separator, so the loops
  // stop without a bounds check of their own.
  char At() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipBlanks() {
    while (At() == ' ' || At() == '\t') ++pos;
  }
  // Optional sign, then decimal digits; no digits gives 0. Held to the 32-bit range.
  int32_t Number() {
    SkipBlanks();
    bool negative = false;
    if (At() == '-' || At() == '+') negative = text[pos++] == '-';
    // The cap of 2^32 lies above the 32-bit range yet leaves room for another times ten, so a long
    // run of digits cannot overflow and the clamp below turns it into 2147483647.
    int64_t value = 0;
    while (At() >= '0' && At() <= '9') value = std::min<int64_t>(value * 10 + (text[pos++] - '0'), int64_t{1} << 32);
    value = negative ? -value : value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  }
  // Moves on only when the character matches, so a failed try for an optional separator costs
  // nothing but blanks.
  bool Take(char c) {
    SkipBlanks();
    if (At() != c) return false;
    ++pos;
    return true;
  }
};

[[noreturn]] void BadActions(EngineState& s, const std::string& actions) {
  FatalErrorf(s, "エラー", "拡張ボタン指定が間違っています：%s", actions.c_str());
}


// A sprite number outside the sprite table refuses the whole string.
Sprite* LoadedSprite(EngineState& s, const std::string& actions, int32_t n) {
  if (n < 0 || n >= kSpriteCount) BadActions(s, actions);
  Sprite& sprite = s.sprites.first[static_cast<size_t>(n)];
  // An unloaded sprite is no error: the caller skips it and goes on with the string.
  return sprite.specifier.empty() ? nullptr : &sprite;
}

void DirtyArea(EngineState& s, const Sprite& sprite) {
  // A layer plugin sprite's area is not taken from its picture, so the whole screen is redrawn.
  if (IsLayerPluginSprite(sprite)) {
    AddDirtyScreen(s);
    return;
  }
  const PixelRect r = PictureDirtyRect(sprite.picture, sprite.x, sprite.y);
  AddDirty(s, r.x1, r.y1, r.x2, r.y2);
}

// Does no range check; the caller must have checked n.
void Hide(EngineState& s, int32_t n) {
  Sprite& slot = s.sprites.first[static_cast<size_t>(n)];
  Sprite* sprite = slot.specifier.empty() ? nullptr : &slot;
  if (!sprite || sprite->visible == 0) return;
  DirtyArea(s, *sprite);
  sprite->visible = 0;
}

}  // namespace

void RunButtonActions(EngineState& s, const std::string& actions) {
  ActionReader r{actions};
  for (;;) {
    r.SkipBlanks();
    if (r.AtEnd()) return;
    // Setting bit 0x20 turns a capital into its small letter: C (0x43) becomes c (0x63).
    const char letter = static_cast<char>(actions[r.pos++] | 0x20);
    switch (letter) {
      case 'c': {
        const int32_t first = r.Number();
        int32_t last = first;
        // In "C3-7" the first number stops at the minus, which is taken here as the range sign,
        // and 7 becomes the last sprite.
        if (r.Take('-')) last = r.Number();
        if (first < 0 || last >= kSpriteCount || last < first) BadActions(s, actions);
        for (int32_t n = first; n <= last; ++n) Hide(s, n);
        break;
      }
      case 'm': {
        const int32_t n = r.Number();
        if (!r.Take(',')) BadActions(s, actions);
        const int32_t x = r.Number();
        if (!r.Take(',')) BadActions(s, actions);
        const int32_t y = r.Number();
        if (Sprite* sprite = LoadedSprite(s, actions, n)) {
          // The old place must be dirtied before x and y change, and only if the sprite was
          // showing there.
          if (sprite->visible) DirtyArea(s, *sprite);
          sprite->visible = 1;
          sprite->x = x;
          sprite->y = y;
          DirtyArea(s, *sprite);
        }
        break;
      }
      case 'p': {
        const int32_t n = r.Number();
        const int32_t cell = r.Take(',') ? r.Number() : 0;
        if (cell < 0) BadActions(s, actions);
        if (Sprite* sprite = LoadedSprite(s, actions, n)) {
          Surface& picture = sprite->picture;
          // A picture with a cell count of 0 still accepts cell 0.
          if (cell >= std::max(picture.cells, 1)) BadActions(s, actions);
          picture.cell = cell;
          picture.animation_start = NowMs(s);
          sprite->visible = 1;
          DirtyArea(s, *sprite);
        }
        break;
      }
      case 's': {
        const int32_t channel = r.Number();
        if (channel < 0 || channel >= kSoundChannelCount) BadActions(s, actions);
        if (!r.Take(',') || !r.Take('(')) BadActions(s, actions);
        // The name is everything up to the next closing bracket, blanks included, so it cannot
        // contain that bracket itself.
        const size_t close = actions.find(')', r.pos);
        if (close == std::string::npos) BadActions(s, actions);
        const std::string file = actions.substr(r.pos, close - r.pos);
        r.pos = close + 1;
        StartChannelSound(s, channel, file, false);
        break;
      }
      default:
        BadActions(s, actions);
    }
  }
}
