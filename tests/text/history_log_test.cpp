// The history's page and tag stores at their limits.
#include "text/history_log.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/engine_state.h"

namespace {

TEST(HistoryLogLimits, FullPageAndTagKeepWholeCharacters) {
  auto state = std::make_unique<EngineState>();
  EngineState& s = *state;
  s.history.current = std::string(kMaxHistoryPageBytes - 1, '\n');
  AppendHistory(s, "\x82\xa0");  // one byte of room: the character is left out, not split
  EXPECT_EQ(s.history.current.size(), kMaxHistoryPageBytes - 1);
  AppendHistory(s, "A\x82\xa0");
  EXPECT_EQ(s.history.current.back(), 'A');
  EXPECT_EQ(s.history.current.size(), kMaxHistoryPageBytes);

  std::string tag(kMaxHistoryTagBytes - 1, 'T');
  SetHistoryTag(s, tag + "\x82\xa0");
  EXPECT_EQ(s.history.current_tag, tag);
  SetHistoryTag(s, tag + "XY");
  EXPECT_EQ(s.history.current_tag, tag + "X");
}

}  // namespace
