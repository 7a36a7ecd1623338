// Image specifiers: what each form parses into, and which malformed ones are refused.
#include <gtest/gtest.h>

#include <sstream>

#include "gfx/image_tag.h"
#include "gfx/surface.h"
#include "support/engine_harness.h"

namespace {

// Runs literal specifier strings through the parsers and compares what comes back. For accepted
// specifiers, Describe, with LetterName for the tag, flattens the parsed structure into one line,
// so a single expected string covers filter, tag, cell layout, text form and source at once.
// Refused ones are compared by error code alone. Rows of the two specifier tables each parse into
// a fresh object, so no row depends on the one before it. Rectangle lists and file extensions have
// parsers of their own and are checked on plain values.
const char* LetterName(TagLetter l) {
  switch (l) {
    case TagLetter::None: return "none";
    case TagLetter::LeftUp: return "l";
    case TagLetter::RightUp: return "r";
    case TagLetter::Copy: return "c";
    case TagLetter::Alpha: return "a";
    case TagLetter::KeyColour: return "#";
    case TagLetter::KeyIndex: return "!";
    case TagLetter::Mask: return "m";
    case TagLetter::Text: return "s";
  }
  // Reached only by a value outside the cases above. Without a default label, compilers that check
  // enum switches can still report a letter that has no name here.
  return "?";
}

// A compact description of every parsed field that is not at its default.
std::string Describe(const ImageSpecifier& parsed) {
  // The order is fixed: filter, tag, layout, text form, source. Expected strings must match it to
  // the space.
  std::ostringstream o;
  // Returning here leaves the other fields out of the comparison, so "*:c;anything<" matches
  // whatever the parser stored for the rest.
  if (parsed.placeholder) return "placeholder";
  const ColourFilter& f = parsed.filter;
  // The flag decides, not the value, so a brightness of 0 that was really given would still print.
  if (f.brightness_on) o << "b=" << f.brightness << " ";
  if (f.rgb_on) o << "rgb=" << f.red << "," << f.green << "," << f.blue << " ";
  const ImageTag& t = parsed.tag;
  o << "tag=" << LetterName(t.letter);
  if (t.letter == TagLetter::KeyColour) o << " key=" << t.key_red << "," << t.key_green << "," << t.key_blue;
  if (t.letter == TagLetter::KeyIndex) o << " index=" << t.key_index;
  if (t.letter == TagLetter::Mask) o << " mask=" << t.mask_specifier;
  // A bare count such as "/2" still prints a delay and a loop mode, which pins the values the
  // parser fills in for them.
  if (t.layout.given) {
    o << " cells=" << t.layout.cells << " delay=" << t.layout.cell_delay << " loop=" << t.layout.loop_mode;
    if (!t.layout.delays.empty()) {
      o << " delays=";
      for (size_t i = 0; i < t.layout.delays.size(); ++i) o << (i ? "," : "") << t.layout.delays[i];
    }
  }
  if (t.letter == TagLetter::Text) {
    const TextPictureForm& x = t.text;
    if (x.size_given) o << " size=" << x.char_width << "x" << x.char_height << "+" << x.pitch;
    if (x.type_given) o << " type=" << x.type;
    o << " colours=";
    // std::hex stays in force on the stream, so std::dec must follow; otherwise variable 12 in
    // ":s#102030$12" would print as "c".
    for (size_t i = 0; i < x.colours.size(); ++i) o << (i ? "," : "") << std::hex << x.colours[i] << std::dec;
    if (x.from_variable) o << " var=" << x.variable;
    else o << " text=" << x.text;
  }
  // Printed even when empty: text pictures expect a line ending in "src=".
  o << " src=" << parsed.source;
  return o.str();
}

// A cell count alone gives delay 2147483647, the largest int32_t, and loop 3. The ":a/2,100,3" row
// expects that same delay, so the 100 written there is not kept. With a delay list the single
// delay is -1.
TEST(ImageTag, ParsesEveryForm) {
  struct Case {
    const char* specifier;
    const char* parsed;
  } const cases[] = {
      {"bg.bmp", "tag=none src=bg.bmp"},
      {"*", "placeholder"},
      {"*:c;anything<", "placeholder"},
      {":l;a.bmp", "tag=l src=a.bmp"},
      {": \t r;a.bmp", "tag=r src=a.bmp"},
      {":c;a.bmp", "tag=c src=a.bmp"},
      {":a;a.bmp", "tag=a src=a.bmp"},
      {":#ff8001;a.bmp", "tag=# key=255,128,1 src=a.bmp"},
      {":#FFaa00;a.bmp", "tag=# key=255,170,0 src=a.bmp"},
      {":!17;a.bmp", "tag=! index=17 src=a.bmp"},
      {":mmask.bmp;a.bmp", "tag=m mask=mask.bmp src=a.bmp"},
      {":mmask.bmp/2;a.bmp", "tag=m mask=mask.bmp cells=2 delay=2147483647 loop=3 src=a.bmp"},
      {":l/3,160,2;cursor0.bmp", "tag=l cells=3 delay=160 loop=2 src=cursor0.bmp"},
      {":c/4;x.bmp", "tag=c cells=4 delay=2147483647 loop=3 src=x.bmp"},
      {":a/2,100,3;x.bmp", "tag=a cells=2 delay=2147483647 loop=3 src=x.bmp"},
      {":l/3,<10,20,30>,1;x.bmp", "tag=l cells=3 delay=-1 loop=1 delays=10,20,30 src=x.bmp"},
      {":l/3,<10 x20-30>,0;x.bmp", "tag=l cells=3 delay=-1 loop=0 delays=10,20,30 src=x.bmp"},
      // Characters other than '/' between the parameter and the ';' are passed over.
      {":lzz/2;x.bmp", "tag=l cells=2 delay=2147483647 loop=3 src=x.bmp"},
      {":l/2,50,0 junk;x.bmp", "tag=l cells=2 delay=50 loop=0 src=x.bmp"},
      {"<b128>bg.bmp", "b=128 tag=none src=bg.bmp"},
      {"<B 64>bg.bmp", "b=64 tag=none src=bg.bmp"},
      {"<rgb255,0,0>bg.bmp", "rgb=255,0,0 tag=none src=bg.bmp"},
      {"<RgB1 , 2 ,3>bg.bmp", "rgb=1,2,3 tag=none src=bg.bmp"},
      {"<b100,rgb10,20,30>:c;bg.bmp", "b=100 rgb=10,20,30 tag=c src=bg.bmp"},
      {":c;>640,480,#000000#ffffff", "tag=c src=>640,480,#000000#ffffff"},
      {":s/24,24,2;#ffffff#ffff00Start", "tag=s size=24x24+2 colours=ffffff,ffff00 text=Start src="},
      {":s/24,24,2,1;#ffffffStart", "tag=s size=24x24+2 type=1 colours=ffffff text=Start src="},
      {":s#102030$12", "tag=s colours=102030 var=12 src="},
      {":s#102030a;b:c;", "tag=s colours=102030 text=a;b:c; src="},
  };
  for (const auto& c : cases) {
    ImageSpecifier parsed;
    EXPECT_EQ(ParseImageSpecifier(c.specifier, parsed), SpecifierError::None) << c.specifier;
    EXPECT_EQ(Describe(parsed), c.parsed) << c.specifier;
  }
}

TEST(ImageTag, TwoByteCharactersTravelTogether) {
  // A mask name keeps its two-byte characters whole, and the bytes skipped before the ';' are
  // stepped over a character at a time: the byte after a lead byte is never taken for a ';'.
  const std::string so = SjisOf("ソ");
  ImageSpecifier parsed;
  // In Shift-JIS this character is the bytes 83 5C, and 5C alone is a backslash, so the name has
  // to come back byte for byte.
  ASSERT_EQ(ParseImageSpecifier(":m" + so + ".bmp;x.bmp", parsed), SpecifierError::None);
  EXPECT_EQ(parsed.tag.mask_specifier, so + ".bmp");
  // 0x83 followed by ';' as its second byte would end the tag if bytes were tested one by one.
  ASSERT_EQ(ParseImageSpecifier(std::string(":l\x83;/2;x.bmp"), parsed), SpecifierError::None);
  // A count of 2 proves that parsing went on past the ';' after 0x83 and reached "/2".
  EXPECT_EQ(parsed.tag.layout.cells, 2);
  EXPECT_EQ(parsed.source, "x.bmp");
}

// A delay list needs exactly one number per cell: two numbers for three cells fail, and so do
// three for two cells.
TEST(ImageTag, RefusesMalformedSpecifiers) {
  struct Case {
    const char* specifier;
    SpecifierError error;
  } const cases[] = {
      {"<x>a.bmp", SpecifierError::BadTag},
      {"<r255,0,0>a.bmp", SpecifierError::BadTag},      // "r" not followed by "gb"
      {"<rgb255,0 0>a.bmp", SpecifierError::BadTag},    // missing comma
      {"<b128a.bmp", SpecifierError::BadTag},           // no closing '>'
      {":q;a.bmp", SpecifierError::BadTag},             // unknown letter
      {":", SpecifierError::BadTag},
      {":l a.bmp", SpecifierError::BadTag},             // no closing ';'
      {":#12345g;a.bmp", SpecifierError::BadTag},
      {":l/0;a.bmp", SpecifierError::BadTag},           // no cells
      {":l/-2;a.bmp", SpecifierError::BadTag},
      {":l/2,100;a.bmp", SpecifierError::BadTag},       // delay without loop mode
      {":l/3,<10,20>,1;a.bmp", SpecifierError::BadTag}, // list ends early
      {":l/2,<10,20,1;a.bmp", SpecifierError::BadTag},  // last number not followed by '>'
      {":l/2,<10", SpecifierError::BadTag},
      {":sStart", SpecifierError::NoTextColour},
      {":s/24,24;#ffffffA", SpecifierError::BadTag},
      {":s#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffff#ffffffA", SpecifierError::BadTag},
  };
  for (const auto& c : cases) {
    ImageSpecifier parsed;
    EXPECT_EQ(ParseImageSpecifier(c.specifier, parsed), c.error) << c.specifier;
  }
}

TEST(ImageTag, RectangleLists) {
  RectangleForm form;
  ASSERT_EQ(ParseRectangleForm(">640,480,#000000#ffffff", form), SpecifierError::None);
  EXPECT_EQ(form.width, 640);
  EXPECT_EQ(form.height, 480);
  // Comparing whole vectors checks number, order and values of the colours together.
  EXPECT_EQ(form.colours, (std::vector<int32_t>{0x000000, 0xffffff}));

  std::string max = ">32,1,";
  for (int i = 0; i < kMaxRectangleColours; ++i) max += "#010203";
  EXPECT_EQ(ParseRectangleForm(max, form), SpecifierError::None);
  // The form still held two colours from the first parse, so a size of 32 also shows that the list
  // is replaced and not added to.
  EXPECT_EQ(form.colours.size(), 32u);
  // One colour over the limit has its own error code, apart from BadRectangle.
  EXPECT_EQ(ParseRectangleForm(max + "#010203", form), SpecifierError::TooManyRectangles);

  // In turn: no comma between the sizes, none before the colours, no '#', and a digit that is not
  // hexadecimal.
  for (const char* bad : {">640 480,#000000", ">640,480#000000", ">640,480,000000", ">640,480,#00000g"})
    EXPECT_EQ(ParseRectangleForm(bad, form), SpecifierError::BadRectangle) << bad;
}

TEST(ImageTag, ExtensionIsAfterTheLastDotLowerCased) {
  EXPECT_EQ(PictureExtension("bg\\A.B.JPEG"), "jpeg");
  EXPECT_EQ(PictureExtension("a.Png"), "png");
  EXPECT_EQ(PictureExtension("noext"), "");
  // Path separators get no special treatment, so a dot in a folder name counts when the file name
  // has none.
  EXPECT_EQ(PictureExtension("dir.x\\file"), "x\\file");
}

}  // namespace
