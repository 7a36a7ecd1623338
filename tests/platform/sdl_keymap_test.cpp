#include "platform/sdl_keymap.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"

namespace {

// Every key a script or the input file can name maps to SDL keys and back to itself.
TEST(SdlKeymap, EveryNamedKeyRoundTrips) {
  const char* names[] = {"RETURN", "ESCAPE", "SPACE", "TAB",  "BACK", "SHIFT", "CONTROL", "MENU", "UP",
                         "DOWN",   "LEFT",   "RIGHT", "INSERT", "DELETE", "HOME", "END", "PRIOR", "NEXT"};
  std::vector<std::string> all(std::begin(names), std::end(names));
  for (char c = 'A'; c <= 'Z'; ++c) all.emplace_back(1, c);
  for (char c = '0'; c <= '9'; ++c) all.emplace_back(1, c);
  for (int f = 1; f <= 12; ++f) all.push_back("F" + std::to_string(f));
  for (const std::string& name : all) {
    int32_t vk = VirtualKeyFromName(name);
    ASSERT_GE(vk, 0) << name;
    std::vector<int32_t> codes = SdlKeycodesForVirtualKey(vk);
    ASSERT_FALSE(codes.empty()) << name;
    for (int32_t code : codes) EXPECT_EQ(VirtualKeyFromSdlKeycode(code), vk) << name << " " << code;
  }
  EXPECT_EQ(SdlKeycodesForVirtualKey(kVkShift).size(), 2u);  // left and right
  EXPECT_EQ(SdlKeycodesForVirtualKey(kVkMenu).size(), 2u);
}

// SDL key codes of printable keys are their (lower-case) characters.
TEST(SdlKeymap, PrintableKeysUseTheirCharacters) {
  EXPECT_EQ(VirtualKeyFromSdlKeycode('a'), 'A');
  EXPECT_EQ(VirtualKeyFromSdlKeycode('z'), 'Z');
  EXPECT_EQ(VirtualKeyFromSdlKeycode('7'), '7');
  EXPECT_EQ(VirtualKeyFromSdlKeycode('\r'), kVkReturn);
  EXPECT_EQ(VirtualKeyFromSdlKeycode(' '), kVkSpace);
  EXPECT_EQ(VirtualKeyFromSdlKeycode('A'), -1);  // never produced by SDL; not a letter key
  EXPECT_EQ(VirtualKeyFromSdlKeycode('!'), -1);
  EXPECT_EQ(VirtualKeyFromSdlKeycode(0), -1);
}

}  // namespace
