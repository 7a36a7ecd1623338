#pragma once
// Image specifiers: the text by which every command names a picture.
//
//   [ "<" filter items ">" ] [ ":" letter [parameter] [cell suffix] ";" ] source
//
// The source is a file name or a ">" rectangle list; a specifier starting with "*" is a
// placeholder picture; the ":s" tag turns the rest into a text picture. Parsing is pure: it
// reads the Shift_JIS text only and reports a malformed specifier as a SpecifierError, which
// the loader turns into the matching fatal error.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t kMaxRectangleColours = 32;
constexpr int32_t kMaxTextPictureColours = 11;
constexpr int32_t kTextPictureCellDelay = 16777215;
constexpr int32_t kNoAnimationLoopMode = 3;

enum class SpecifierError : int32_t {
  None = 0,
  BadTag,             // "タグの指定がおかしいです。" (filter, tag letter, cell suffix, delay list)
  NoTextColour,       // ":s" without a "#rrggbb"
  BadRectangle,       // ">" W "," H "," without the comma or the "#"
  TooManyRectangles,  // a 33rd colour in a rectangle list
};

// Colour filter, applied after loading: brightness first, then the per-channel factors.
struct ColourFilter {
  bool brightness_on = false;
  int32_t brightness = 255;  // every colour byte c becomes min(255, c * N / 255)
  bool rgb_on = false;
  int32_t red = 255;  // red byte * R / 255, and so on, capped at 255
  int32_t green = 255;
  int32_t blue = 255;
  bool Any() const { return brightness_on || rgb_on; }
};

enum class TagLetter : int32_t {
  None,       // no tag: the default transparency mode
  LeftUp,     // "l"
  RightUp,    // "r"
  Copy,       // "c"
  Alpha,      // "a"
  KeyColour,  // "#rrggbb"
  KeyIndex,   // "!n"
  Mask,       // "m" mask specifier
  Text,       // "s" text picture
};

// The cell suffix "/N", "/N,D,L" or "/N,<d1,...,dN>,L".
struct CellLayout {
  bool given = false;  // a suffix was read (the animation clock starts at the load)
  int32_t cells = 1;
  int32_t cell_delay = 0;       // ms, kPerCellDelays or kNoAnimationDelay
  int32_t loop_mode = 0;
  std::vector<int32_t> delays;  // one per cell with the delay list
};

// ":s[/W,H,P[,T];]#rrggbb...text" or "...$N".
struct TextPictureForm {
  bool size_given = false;
  int32_t char_width = 0;
  int32_t char_height = 0;
  int32_t pitch = 0;  // extra advance: W + P per character
  bool type_given = false;
  int32_t type = 0;   // drawing type as mojitype
  std::vector<int32_t> colours;  // 0xRRGGBB, one per cell
  bool from_variable = false;    // the text is the value of string variable `variable`
  int32_t variable = 0;
  std::string text;  // Shift_JIS, when not from a variable
};

struct ImageTag {
  TagLetter letter = TagLetter::None;
  int32_t key_red = 0;  // KeyColour
  int32_t key_green = 0;
  int32_t key_blue = 0;
  int32_t key_index = 0;        // KeyIndex
  std::string mask_specifier;   // Mask
  CellLayout layout;
  TextPictureForm text;         // Text
};

struct ImageSpecifier {
  bool placeholder = false;  // "*...": a 1 x 1 LEFTUP picture, nothing else parsed
  ColourFilter filter;
  ImageTag tag;
  std::string source;  // what follows the tag: a file name or a ">" rectangle list
};

// ">W,H,#rrggbb..." : W x H cut into one vertical stripe per colour.
struct RectangleForm {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<int32_t> colours;  // 0xRRGGBB
};

// Parses filter and tag; out.source is the rest. Rectangle lists are parsed separately, when the
// loader reaches them.
SpecifierError ParseImageSpecifier(const std::string& specifier, ImageSpecifier& out);
inline bool IsRectangleSource(const std::string& source) { return !source.empty() && source[0] == '>'; }
SpecifierError ParseRectangleForm(const std::string& source, RectangleForm& out);

// The extension: the text after the last "." of the name, ASCII letters lower-cased ("" if none).
std::string PictureExtension(const std::string& name_sjis);
