/*
 * Turns a picture specifier into plain structs without touching files or engine state.
 * ParseImageSpecifier makes one pass with a single TagReader: each helper takes over where the
 * previous one stopped and leaves the reader just past its own part, so whatever remains is the
 * source. The first error stops the parse, and the output may then be partly filled.
 * ParseRectangleForm later runs a reader of its own over that source.
 */
#include "gfx/image_tag.h"

#include <algorithm>

#include "gfx/surface.h"
#include "platform/sjis.h"

namespace {

// Reads a specifier front to back; past the end every byte reads as 0.
struct TagReader {
  // Held by reference, so the string must outlive the reader.
  const std::string& text;
  size_t pos = 0;

  // The 0 past the end matches no digit or delimiter, so looking ahead needs no length check. A
  // real NUL byte also reads as 0, which is why AtEnd compares positions instead.
  unsigned char At(size_t ahead = 0) const {
    return pos + ahead < text.size() ? static_cast<unsigned char>(text[pos + ahead]) : 0;
  }
  bool AtEnd() const { return pos >= text.size(); }
  // Steps over one character: two bytes for a Shift_JIS lead byte with its partner.
  void StepCharacter() { pos += (IsSjisLeadByte(At()) && pos + 1 < text.size()) ? 2 : 1; }
  void SkipSpacesAndTabs() {
    while (At() == ' ' || At() == '\t') ++pos;
  }
  // The decimal reading rule: blanks and line ends, an optional sign, digits (none gives 0).
  int32_t Decimal() {
    while (At() == ' ' || At() == '\t' || At() == '\n' || At() == '\r') ++pos;
    bool negative = false;
    if (At() == '-' || At() == '+') negative = (text[pos++] == '-');
    // Unsigned arithmetic lets a long number wrap instead of overflowing: "4294967297" gives 1.
    // For "-5" the value is 0 - 5 modulo 2^32, which converts back to -5.
    uint32_t v = 0;
    while (At() >= '0' && At() <= '9') v = v * 10u + static_cast<uint32_t>(text[pos++] - '0');
    if (negative) v = 0u - v;
    return static_cast<int32_t>(v);
  }
  bool IsDigitHere() const { return At() >= '0' && At() <= '9'; }
};

int HexDigit(unsigned char b) {
  if (b >= '0' && b <= '9') return b - '0';
  if (b >= 'a' && b <= 'f') return b - 'a' + 10;
  if (b >= 'A' && b <= 'F') return b - 'A' + 10;
  return -1;
}

// Six hex digits at the reader (after the '#'), as 0xRRGGBB; false if any is not a hex digit.
bool ReadHexColour(TagReader& r, int32_t& colour) {
  int32_t value = 0;
  for (int i = 0; i < 6; ++i) {
    int d = HexDigit(r.At());
    if (d < 0) return false;
    value = value * 16 + d;
    ++r.pos;
  }
  // Stored only when all six digits were good, so a failed read leaves the caller's value alone.
  colour = value;
  return true;
}

bool IsLetter(unsigned char b, char lower) { return b == static_cast<unsigned char>(lower) || b == static_cast<unsigned char>(lower - 32); }

// Expects the reader on the '<'. "<b128,rgb255,0,64>" sets brightness 128, then red 255, green 0
// and blue 64. Items may come in either order, a repeated one overwrites the earlier values, and a
// missing number counts as 0. Blanks and commas between items are optional.
SpecifierError ParseFilter(TagReader& r, ColourFilter& filter) {
  ++r.pos;  // '<'
  for (;;) {
    while (r.At() == ' ' || r.At() == '\t' || r.At() == ',') ++r.pos;
    unsigned char b = r.At();
    if (b == '>') {
      ++r.pos;
      return SpecifierError::None;
    }
    if (IsLetter(b, 'b')) {
      ++r.pos;
      filter.brightness_on = true;
      filter.brightness = r.Decimal();
      continue;
    }
    if (IsLetter(b, 'r')) {
      if (!IsLetter(r.At(1), 'g') || !IsLetter(r.At(2), 'b')) return SpecifierError::BadTag;
      r.pos += 3;
      int32_t channel[3];
      for (int i = 0; i < 3; ++i) {
        if (i > 0) {
          r.SkipSpacesAndTabs();
          if (r.At() != ',') return SpecifierError::BadTag;
          ++r.pos;
        }
        channel[i] = r.Decimal();
      }
      filter.rgb_on = true;
      filter.red = channel[0];
      filter.green = channel[1];
      filter.blue = channel[2];
      continue;
    }
    return SpecifierError::BadTag;  // any other item, the end of the text included
  }
}

// "/" N [ "," D "," L | "," "<" d1 ... dN ">" "," L ] with the reader on the '/'.
SpecifierError ParseCellSuffix(TagReader& r, CellLayout& layout) {
  ++r.pos;  // '/'
  const int32_t cells = r.Decimal();
  if (cells < 1) return SpecifierError::BadTag;
  layout.given = true;
  layout.cells = cells;
  // ParseTagEnd accepts several suffixes in one tag; the last one wins, so delays from an earlier
  // list must go.
  layout.delays.clear();
  r.SkipSpacesAndTabs();
  if (r.At() != ',') {
    layout.cell_delay = kNoAnimationDelay;
    layout.loop_mode = kNoAnimationLoopMode;
    return SpecifierError::None;
  }
  ++r.pos;
  r.SkipSpacesAndTabs();
  if (r.At() == '<') {
    ++r.pos;
    // The cap keeps a huge N from reserving memory up front; a longer list still grows as its
    // numbers are read.
    layout.delays.reserve(static_cast<size_t>(std::min<int32_t>(cells, 4096)));
    for (int32_t i = 0; i < cells; ++i) {
      // Any non-digit separates the numbers; the list must not end before the N-th.
      while (!r.AtEnd() && !r.IsDigitHere() && r.At() != '>') r.StepCharacter();
      // Reached at '>' or at the end of the text, so "/3,<100,200>,0" fails on its third number. A
      // minus sign is skipped as a separator, so delays are read without a sign.
      if (!r.IsDigitHere()) return SpecifierError::BadTag;
      layout.delays.push_back(r.Decimal());
    }
    // The '>' must directly follow the N-th number: "/2,<10,20,30>,0" stops at the comma after 20
    // and fails.
    if (r.At() != '>') return SpecifierError::BadTag;
    ++r.pos;
    layout.cell_delay = kPerCellDelays;
  } else {
    layout.cell_delay = r.Decimal();
  }
  r.SkipSpacesAndTabs();
  if (r.At() != ',') return SpecifierError::BadTag;
  ++r.pos;
  layout.loop_mode = r.Decimal();
  // This loop mode cancels a single shared delay, but a per-cell list stays in force: "/4,100,3"
  // ends with kNoAnimationDelay, while "/2,<50,80>,3" keeps both delays.
  if (layout.loop_mode == kNoAnimationLoopMode && layout.cell_delay != kPerCellDelays) layout.cell_delay = kNoAnimationDelay;
  return SpecifierError::None;
}

// After the letter's parameter: characters other than '/' are skipped up to the ';'.
SpecifierError ParseTagEnd(TagReader& r, CellLayout& layout) {
  for (;;) {
    if (r.AtEnd()) return SpecifierError::BadTag;  // no closing ';'
    unsigned char b = r.At();
    if (b == ';') {
      ++r.pos;
      return SpecifierError::None;
    }
    if (b == '/') {
      SpecifierError e = ParseCellSuffix(r, layout);
      if (e != SpecifierError::None) return e;
      continue;
    }
    r.StepCharacter();
  }
}

// Starts just past the 's'. "/16,24,2;#FF0000#00FF00Hi" gives characters 16 wide and 24 high,
// pitch 2, two colours and the text "Hi". The ';' belongs to the size part and is absent without
// it. Text directly after the colours cannot begin with '#', which would be read as another
// colour, or with '$', which introduces a variable number.
SpecifierError ParseTextPicture(TagReader& r, TextPictureForm& form) {
  if (r.At() == '/') {
    ++r.pos;
    form.size_given = true;
    form.char_width = r.Decimal();
    for (int32_t* field : {&form.char_height, &form.pitch}) {
      r.SkipSpacesAndTabs();
      if (r.At() != ',') return SpecifierError::BadTag;
      ++r.pos;
      *field = r.Decimal();
    }
    r.SkipSpacesAndTabs();
    if (r.At() == ',') {
      ++r.pos;
      form.type_given = true;
      form.type = r.Decimal();
      r.SkipSpacesAndTabs();
    }
    if (r.At() != ';') return SpecifierError::BadTag;
    ++r.pos;
  }
  while (r.At() == '#') {
    // Checked before reading, so the '#' of a twelfth colour is already an error.
    if (static_cast<int32_t>(form.colours.size()) == kMaxTextPictureColours) return SpecifierError::BadTag;
    ++r.pos;
    int32_t colour = 0;
    if (!ReadHexColour(r, colour)) return SpecifierError::BadTag;
    form.colours.push_back(colour);
  }
  if (form.colours.empty()) return SpecifierError::NoTextColour;
  if (r.At() == '$') {
    ++r.pos;
    form.from_variable = true;
    form.variable = r.Decimal();
  } else {
    form.text = r.text.substr(r.pos);
  }
  // Everything left belongs to the text picture, so ParseImageSpecifier finds an empty source.
  r.pos = r.text.size();
  return SpecifierError::None;
}

SpecifierError ParseTag(TagReader& r, ImageTag& tag) {
  ++r.pos;  // ':'
  r.SkipSpacesAndTabs();
  const unsigned char letter = r.At();
  ++r.pos;
  // Tag letters are accepted in lower case only, unlike the filter letters.
  switch (letter) {
    case 'l': tag.letter = TagLetter::LeftUp; break;
    case 'r': tag.letter = TagLetter::RightUp; break;
    case 'c': tag.letter = TagLetter::Copy; break;
    case 'a': tag.letter = TagLetter::Alpha; break;
    case '#': {
      int32_t colour = 0;
      if (!ReadHexColour(r, colour)) return SpecifierError::BadTag;
      tag.letter = TagLetter::KeyColour;
      tag.key_red = (colour >> 16) & 0xFF;
      tag.key_green = (colour >> 8) & 0xFF;
      tag.key_blue = colour & 0xFF;
      break;
    }
    case '!':
      tag.letter = TagLetter::KeyIndex;
      tag.key_index = r.Decimal();
      break;
    case 'm': {
      tag.letter = TagLetter::Mask;
      const size_t start = r.pos;
      while (!r.AtEnd() && r.At() != '/' && r.At() != ';') r.StepCharacter();
      // The mask specifier stops at the first '/' or ';', so it cannot contain a complete tag of
      // its own, which would need a ';'.
      tag.mask_specifier = r.text.substr(start, r.pos - start);
      break;
    }
    case 's':
      tag.letter = TagLetter::Text;
      return ParseTextPicture(r, tag.text);
    default:
      return SpecifierError::BadTag;
  }
  return ParseTagEnd(r, tag.layout);
}

}  // namespace

// The parts must follow each other directly, filter first. ":c/2,100,0;a.bmp" gives Copy, 2 cells,
// delay 100, loop mode 0 and the source "a.bmp"; a plain "a.bmp" leaves filter and tag at their
// defaults.
SpecifierError ParseImageSpecifier(const std::string& specifier, ImageSpecifier& out) {
  out = ImageSpecifier{};
  TagReader r{specifier};
  if (r.At() == '*') {
    out.placeholder = true;
    return SpecifierError::None;
  }
  if (r.At() == '<') {
    SpecifierError e = ParseFilter(r, out.filter);
    if (e != SpecifierError::None) return e;
  }
  if (r.At() == ':') {
    SpecifierError e = ParseTag(r, out.tag);
    if (e != SpecifierError::None) return e;
  }
  // substr throws for a start beyond the end, hence the cap; a start equal to the size gives an
  // empty source.
  out.source = specifier.substr(std::min(r.pos, specifier.size()));
  return SpecifierError::None;
}

// The source must begin with '>', as IsRectangleSource checks. ">90,20,#FF0000#00FF00" gives 90 x
// 20 with two colours. Sizes are not range-checked here; BuildRectangles does that. Success
// guarantees at least one colour, and text after the last colour is ignored.
SpecifierError ParseRectangleForm(const std::string& source, RectangleForm& out) {
  out = RectangleForm{};
  TagReader r{source};
  ++r.pos;  // '>'
  out.width = r.Decimal();
  if (r.At() != ',') return SpecifierError::BadRectangle;
  ++r.pos;
  out.height = r.Decimal();
  if (r.At() != ',') return SpecifierError::BadRectangle;
  ++r.pos;
  if (r.At() != '#') return SpecifierError::BadRectangle;
  while (r.At() == '#') {
    // A 33rd '#' is reported as too many before its digits are looked at.
    if (static_cast<int32_t>(out.colours.size()) == kMaxRectangleColours) return SpecifierError::TooManyRectangles;
    ++r.pos;
    int32_t colour = 0;
    if (!ReadHexColour(r, colour)) return SpecifierError::BadRectangle;
    out.colours.push_back(colour);
  }
  return SpecifierError::None;
}

std::string PictureExtension(const std::string& name_sjis) {
  const size_t dot = name_sjis.rfind('.');  // '.' is never the second byte of a two-byte character
  if (dot == std::string::npos) return "";
  return SjisLowerAscii(std::string_view(name_sjis).substr(dot + 1));
}
