#pragma once
// Helpers for the archive tests: bit strings written by hand, and a game folder that the test
// works inside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/files.h"
#include "platform/working_folder.h"
#include "support/engine_harness.h"

// Packs a string of '0' and '1' (other characters ignored) into bytes, most significant bit
// first, the last byte padded with zero bits.
inline std::string Bits(const std::string& text) {
  std::string out;
  int filled = 0;
  unsigned char current = 0;
  for (char c : text) {
    if (c != '0' && c != '1') continue;
    current = static_cast<unsigned char>((current << 1) | (c == '1'));
    if (++filled == 8) {
      out.push_back(static_cast<char>(current));
      current = 0;
      filled = 0;
    }
  }
  if (filled) out.push_back(static_cast<char>(current << (8 - filled)));
  return out;
}

// A test that runs inside a fresh game folder with an engine state of its own.
class InGameFolder : public ::testing::Test {
 protected:
  TempFolder folder;
  ScriptHarness h{"*define\ngame\n*start\nend\n"};
  EngineState& s = h.s;

  void SetUp() override {
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_TRUE(ChangeToGameFolder(folder.path));
  }
  void TearDown() override { ASSERT_TRUE(ChangeToGameFolder(previous_)); }
  // Writes a file into the game folder and drops the engine's cached folder listings.
  void Write(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    InvalidateDirectoryCache();
  }

 private:
  std::string previous_;
};
