// Feeds arbitrary bytes as an image specifier to the specifier and rectangle-list parsers and
// checks what a successful parse promises the loader: at least one cell, one delay per cell
// with a delay list, at most 11 text colours and 32 rectangle colours.
#include <cstdint>
#include <string>

#include "gfx/image_tag.h"
#include "gfx/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  ImageSpecifier parsed;
  if (ParseImageSpecifier(text, parsed) == SpecifierError::None && !parsed.placeholder) {
    const CellLayout& layout = parsed.tag.layout;
    if (layout.given && layout.cells < 1) __builtin_trap();
    if (layout.cell_delay == kPerCellDelays && layout.delays.size() != static_cast<size_t>(layout.cells)) __builtin_trap();
    if (parsed.tag.letter == TagLetter::Text &&
        (parsed.tag.text.colours.empty() || parsed.tag.text.colours.size() > static_cast<size_t>(kMaxTextPictureColours)))
      __builtin_trap();
    if (parsed.source.size() > text.size()) __builtin_trap();
    if (IsRectangleSource(parsed.source)) {
      RectangleForm form;
      if (ParseRectangleForm(parsed.source, form) == SpecifierError::None &&
          (form.colours.empty() || form.colours.size() > static_cast<size_t>(kMaxRectangleColours)))
        __builtin_trap();
    }
  }
  (void)PictureExtension(text);
  return 0;
}
