/*
 * Feeds small input scripts, one timed event per line, to ParseScriptedInput and compares the
 * resulting ScriptedInput list with the messages and times expected. The success tests cover the
 * event words, the text kept for a text event and the order by time; a parameterised table covers
 * malformed scripts, each of which must give an error naming its line and leave the list empty.
 * The last test calls VirtualKeyFromName directly, with the kind of names that key events carry.
 * No state is shared between the tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"

namespace {

TEST(ScriptedInput, ParsesEveryEventKind) {
  // The comment and the blank line must add no entries. The other lines also vary the form: a CRLF
  // ending, leading blanks, upper-case event words and a key name with a lower-case vk_ prefix.
  const std::string text =
      "# a comment\n"
      "\n"
      "0 move 10 -20\r\n"
      "  5 CLICK\n"
      "6 rclick\n"
      "7 wheel 3\n"
      "8 key escape\n"
      "9 keydown F12\n"
      "10 keyup vk_space\n"
      "11 close\n"
      "12 menu 40029\n"
      "13 mclick\n"
      "14 key CONTROL 40\n";
  std::vector<ScriptedInput> inputs;
  std::string error;
  ASSERT_TRUE(ParseScriptedInput(text, inputs, error)) << error;
  struct Expected {
    uint32_t at;
    MessageKind kind;
    int32_t value;  // x for moves, wheel steps, key code or menu id
  };
  // One line can give two messages. A click is a press and a release at the same time, while "14
  // key CONTROL 40" is held for 40 ms, so its release is due at 14 + 40 = 54. keydown and keyup
  // give one message each.
  const std::vector<Expected> expected = {
      {0, MessageKind::MouseMove, 10},     {5, MessageKind::LButtonDown, 0}, {5, MessageKind::LButtonUp, 0},
      {6, MessageKind::RButtonDown, 0},    {6, MessageKind::RButtonUp, 0},   {7, MessageKind::MouseWheel, 3},
      {8, MessageKind::KeyDown, kVkEscape}, {8, MessageKind::KeyUp, kVkEscape}, {9, MessageKind::KeyDown, kVkF1 + 11},
      {10, MessageKind::KeyUp, kVkSpace},  {11, MessageKind::CloseRequest, 0}, {12, MessageKind::MenuCommand, 40029},
      {13, MessageKind::MButtonDown, 0},   {13, MessageKind::MButtonUp, 0},  {14, MessageKind::KeyDown, kVkControl},
      {54, MessageKind::KeyUp, kVkControl},
  };
  // Must be an ASSERT: the loop below indexes inputs up to the size of expected and would read
  // past the end of a shorter list.
  ASSERT_EQ(inputs.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const PlatformMessage& m = inputs[i].message;
    EXPECT_EQ(inputs[i].at_ms, expected[i].at);
    EXPECT_EQ(m.kind, expected[i].kind);
    // Mouse buttons and the close request fall through to key, so their expected 0 also requires
    // that the parser leaves key at 0.
    int32_t value = m.kind == MessageKind::MouseMove    ? m.x
                    : m.kind == MessageKind::MouseWheel  ? m.wheel
                    : m.kind == MessageKind::MenuCommand ? m.id
                                                         : m.key;
    EXPECT_EQ(value, expected[i].value);
  }
  // The table holds only x for a move, so y is checked here, with a negative value.
  EXPECT_EQ(inputs[0].message.y, -20);
}

TEST(ScriptedInput, HeldButtonTextAndFocusEvents) {
  const std::string text =
      "1 ldown\n"
      "2 LUP\n"
      "3 text  Hello, \xe4\xb8\x96\xe7\x95\x8c \r\n"
      "4 focus OUT\n"
      "5 focus in\n"
      "6 pad East 10\n";
  std::vector<ScriptedInput> inputs;
  std::string error;
  ASSERT_TRUE(ParseScriptedInput(text, inputs, error)) << error;
  // Six lines give seven messages, because pad with a hold time becomes a press and a release.
  ASSERT_EQ(inputs.size(), 7u);
  EXPECT_EQ(inputs[0].message.kind, MessageKind::LButtonDown);
  EXPECT_EQ(inputs[1].message.kind, MessageKind::LButtonUp);
  EXPECT_EQ(inputs[2].message.kind, MessageKind::TextInput);
  // Everything after the one blank that follows the word, inner and trailing blanks kept.
  EXPECT_EQ(inputs[2].message.text, " Hello, \xe4\xb8\x96\xe7\x95\x8c ");
  EXPECT_EQ(inputs[3].message.kind, MessageKind::FocusOut);
  EXPECT_EQ(inputs[4].message.kind, MessageKind::FocusIn);
  EXPECT_EQ(inputs[5].message.kind, MessageKind::JoypadDown);
  EXPECT_EQ(inputs[5].message.key, kPadEast);
  EXPECT_EQ(inputs[6].message.kind, MessageKind::JoypadUp);
  // Pressed at 6 and held for 10, so released at 16.
  EXPECT_EQ(inputs[6].at_ms, 16u);
}

TEST(ScriptedInput, SortsStablyByTime) {
  std::vector<ScriptedInput> inputs;
  std::string error;
  // Events with equal times must keep their order in the script: 2 before 4 at time 10, and 1
  // before 3 at time 30.
  ASSERT_TRUE(ParseScriptedInput("30 menu 1\n10 menu 2\n30 menu 3\n10 menu 4\n0 menu 5\n", inputs, error)) << error;
  std::vector<int32_t> ids;
  for (const ScriptedInput& input : inputs) ids.push_back(input.message.id);
  EXPECT_EQ(ids, (std::vector<int32_t>{5, 2, 4, 1, 3}));
}

struct BadInputCase {
  const char* name;
  const char* text;
  // Only the beginning of the message is compared, so an entry may stop before the detail it
  // doesn't pin down.
  const char* error_start;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadInputCase; without it a failure would print the struct's raw bytes.
void PrintTo(const BadInputCase& c, std::ostream* os) { *os << c.name; }

class ScriptedInputErrors : public testing::TestWithParam<BadInputCase> {};

TEST_P(ScriptedInputErrors, NamesTheLine) {
  // Starts with one entry so that the final check proves a failed parse empties the list, rather
  // than finding it empty already.
  std::vector<ScriptedInput> inputs = {ScriptedInput{}};
  std::string error;
  EXPECT_FALSE(ParseScriptedInput(GetParam().text, inputs, error));
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(error.rfind(GetParam().error_start, 0), 0u) << error;
  EXPECT_TRUE(inputs.empty());
}

INSTANTIATE_TEST_SUITE_P(Table, ScriptedInputErrors,
                         testing::Values(BadInputCase{"UnknownEvent", "0 click\n0 tap\n", "line 2: unknown event \"tap\""},
                                         BadInputCase{"UnknownKeyName", "\n# x\n5 key NOSUCHKEY\n", "line 3: unknown key name \"NOSUCHKEY\""},
                                         BadInputCase{"TimeNotANumber", "x click\n", "line 1: bad time \"x\""},
                                         BadInputCase{"NegativeTime", "-1 click\n", "line 1: bad time"},
                                         BadInputCase{"TimeBeyond32Bits", "4294967296 click\n", "line 1: bad time"},
                                         BadInputCase{"MissingEvent", "10\n", "line 1: missing event"},
                                         BadInputCase{"MoveWithOneCoordinate", "1 click\n2 move 5\n", "line 2: move takes 2 argument(s)"},
                                         BadInputCase{"MoveWithBadCoordinate", "1 move 5 y\n", "line 1: move needs two integer coordinates"},
                                         BadInputCase{"CloseWithArgument", "1 close now\n", "line 1: close takes 0 argument(s)"},
                                         BadInputCase{"MenuIdBeyond32Bits", "1 menu 99999999999\n", "line 1: menu needs an integer"},
                                         BadInputCase{"WheelNotAnInteger", "1 wheel 1.5\n", "line 1: wheel needs an integer"},
                                         BadInputCase{"NegativeHoldTime", "1 key A -3\n", "line 1: bad hold time \"-3\""},
                                         BadInputCase{"KeyWithThreeArguments", "1 key A 3 4\n", "line 1: key takes 1 or 2 argument(s)"},
                                         BadInputCase{"TextWithoutText", "1 text\n", "line 1: text takes"},
                                         BadInputCase{"TextNotUtf8", "1 text \x82\xa0\n", "line 1: text is not valid UTF-8"},
                                         BadInputCase{"TextWithOverlongForm", "1 text \xc0\xaf\n", "line 1: text is not valid UTF-8"},
                                         BadInputCase{"TextCutShort", "1 text a\xe4\xb8\n", "line 1: text is not valid UTF-8"},
                                         BadInputCase{"FocusSideways", "1 focus away\n", "line 1: focus takes out or in"},
                                         BadInputCase{"LdownWithArgument", "1 ldown 3\n", "line 1: ldown takes 0"},
                                         BadInputCase{"UnknownPadButton", "1 pad A\n", "line 1: unknown controller button \"A\""}),
                         [](const testing::TestParamInfo<BadInputCase>& param) { return std::string(param.param.name); });

TEST(VirtualKeyNames, MapsNamesAndAliasesCaseInsensitively) {
  struct Case {
    const char* name;
    int32_t vk;
  };
  // F followed by a number counts from kVkF1, so F10 is kVkF1 + 9, and only 1 to 12 without a
  // leading zero are accepted. A lone F is the letter key. The VK_ prefix is optional but names
  // nothing by itself, and -1 means the name is unknown.
  const Case cases[] = {
      {"RETURN", kVkReturn}, {"enter", kVkReturn},  {"ESCAPE", kVkEscape}, {"Esc", kVkEscape},
      {"SPACE", kVkSpace},   {"TAB", kVkTab},       {"BACK", kVkBack},     {"SHIFT", kVkShift},
      {"CONTROL", kVkControl}, {"ctrl", kVkControl}, {"MENU", kVkMenu},    {"alt", kVkMenu},
      {"UP", kVkUp},         {"DOWN", kVkDown},     {"LEFT", kVkLeft},     {"RIGHT", kVkRight},
      {"INSERT", kVkInsert}, {"DELETE", kVkDelete}, {"HOME", kVkHome},     {"END", kVkEnd},
      {"PRIOR", kVkPrior},   {"NEXT", kVkNext},     {"VK_NEXT", kVkNext},  {"a", 'A'},
      {"Z", 'Z'},            {"0", '0'},            {"9", '9'},            {"F1", kVkF1},
      {"f10", kVkF1 + 9},    {"F12", kVkF1 + 11},   {"F", 'F'},
      {"F0", -1},            {"F13", -1},           {"F01", -1},           {"", -1},
      {"AB", -1},            {"LBUTTON", -1},       {"?", -1},             {"VK_", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromName(c.name), c.vk) << c.name;
}

}  // namespace
