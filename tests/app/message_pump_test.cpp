#include "app/message_pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "platform/headless_backend.h"

namespace {

// An engine state on the headless back end with the given input file, and no game.
std::unique_ptr<EngineState> StateWithInput(const std::string& input_text) {
  auto s = std::make_unique<EngineState>();
  HeadlessOptions options;
  std::string error;
  EXPECT_TRUE(ParseScriptedInput(input_text, options.inputs, error)) << error;
  s->platform = CreateHeadlessBackend(std::move(options));
  return s;
}

int64_t Elapsed(EngineState& s) { return HeadlessElapsedMs(*s.platform); }

TEST(MessagePump, DispatchesOneMessageAPumpInArrivalOrder) {
  auto s = StateWithInput("0 move 10 20\n0 wheel 1\n0 menu 40016\n");
  PlatformMessage posted;
  posted.kind = MessageKind::Posted;
  posted.id = 1034;
  // Due events are queued on the first pump, ahead of what is posted after them.
  ASSERT_EQ(PumpMessage(*s), 1);
  EXPECT_EQ(s->app.mouse_x, 10);
  PostEngineMessage(*s, posted);
  EXPECT_EQ(s->messages.pending.size(), 3u);  // the wheel, the menu command, the posted message
  ASSERT_EQ(PumpMessage(*s), 1);
  EXPECT_EQ(s->input.wheel_delta, 120);
  EXPECT_EQ(s->waits.menu_speed_index, 1);
  ASSERT_EQ(PumpMessage(*s), 1);
  EXPECT_EQ(s->waits.menu_speed_index, 2);
  ASSERT_EQ(PumpMessage(*s), 1);
  EXPECT_TRUE(s->messages.pending.empty());
  EXPECT_EQ(Elapsed(*s), 0);  // dispatching takes no time
  EXPECT_EQ(PumpMessage(*s), 0);
}

// Empty pumps in a row let the virtual clock move 1 ms each, so that a polling loop that never
// sleeps still ends; one right after the clock moved costs nothing, so a wait that sleeps lasts
// exactly its sleeps. The two sleeping pumps sleep 5 ms after and 2 ms before looking.
TEST(MessagePump, EmptyPumpsAdvanceTheClock) {
  auto s = StateWithInput("");
  EXPECT_EQ(PumpMessage(*s), 0);
  EXPECT_EQ(Elapsed(*s), 0);
  EXPECT_EQ(PumpMessage(*s), 0);
  EXPECT_EQ(Elapsed(*s), 1);
  EXPECT_EQ(PumpMessageOrSleep(*s), 0);
  EXPECT_EQ(Elapsed(*s), 1 + 1 + 5);
  EXPECT_EQ(SleepThenPumpMessage(*s), 0);
  EXPECT_EQ(Elapsed(*s), 7 + 2);
  SleepMs(*s, 1);
  EXPECT_EQ(PumpMessageOrSleep(*s), 0);
  EXPECT_EQ(Elapsed(*s), 10 + 5);
  SleepMs(*s, 100);
  EXPECT_EQ(NowMs(*s), kHeadlessClockStartMs + 115);
}

TEST(MessagePump, InputArrivesWhenItsTimeHasCome) {
  auto s = StateWithInput("12 click\n");
  int pumps = 0;
  while (PumpMessageOrSleep(*s) == 0) ++pumps;
  EXPECT_EQ(pumps, 3);  // 5 ms a round: nothing at 0, 5 and 10, the button at 15
  EXPECT_EQ(Elapsed(*s), 15);
  EXPECT_EQ(s->input.click, 0);  // it went down; its release comes one poll step later
  EXPECT_EQ(PumpMessage(*s), 0);
  SleepMs(*s, 5);
  EXPECT_EQ(PumpMessage(*s), 1);
  EXPECT_EQ(s->input.click, 1);
}

int32_t PendingTicks(const EngineState& s) {
  int32_t n = 0;
  for (const PlatformMessage& m : s.messages.pending) n += m.kind == MessageKind::Timer;
  return n;
}

TEST(MessagePump, HousekeepingTimerTicksEvery30msAndCoalesces) {
  auto s = StateWithInput("");
  SetHousekeepingTimer(*s, true);
  SleepMs(*s, 29);
  EXPECT_EQ(PumpMessage(*s), 0);  // not yet due
  SleepMs(*s, 1);
  EXPECT_EQ(PumpMessage(*s), 1);  // the tick
  EXPECT_EQ(PumpMessage(*s), 0);
  // While a tick waits in the queue, no second one joins it, however long it waits.
  SleepMs(*s, 100);
  PostEngineMessage(*s, PlatformMessage{});
  ASSERT_EQ(PumpMessage(*s), 1);  // the posted message; the tick is queued behind it
  EXPECT_EQ(PendingTicks(*s), 1);
  SleepMs(*s, 100);
  PostEngineMessage(*s, PlatformMessage{});
  ASSERT_EQ(PumpMessage(*s), 1);  // the tick
  EXPECT_EQ(PendingTicks(*s), 0);
  // A removed tick is gone; stopping the timer removes a pending one and no more come.
  ASSERT_EQ(PumpMessage(*s), 1);  // the second posted message, with a tick queued behind it
  ASSERT_EQ(PendingTicks(*s), 1);
  RemovePendingMessages(*s, MessageKind::Timer);
  EXPECT_TRUE(s->messages.pending.empty());
  SleepMs(*s, 30);
  PostEngineMessage(*s, PlatformMessage{});
  ASSERT_EQ(PumpMessage(*s), 1);
  ASSERT_EQ(PendingTicks(*s), 1);
  SetHousekeepingTimer(*s, false);
  EXPECT_TRUE(s->messages.pending.empty());
  SleepMs(*s, 300);
  EXPECT_EQ(PumpMessage(*s), 0);
}

TEST(MessagePump, RemovesPendingMessagesOfOneKindOnly) {
  auto s = StateWithInput("");
  for (MessageKind kind : {MessageKind::LButtonUp, MessageKind::RButtonDown, MessageKind::RButtonUp,
                           MessageKind::LButtonDown, MessageKind::LButtonUp}) {
    PlatformMessage m;
    m.kind = kind;
    PostEngineMessage(*s, m);
  }
  RemovePendingMessages(*s, MessageKind::LButtonUp);
  std::vector<MessageKind> left;
  for (const PlatformMessage& m : s->messages.pending) left.push_back(m.kind);
  EXPECT_EQ(left, (std::vector<MessageKind>{MessageKind::RButtonDown, MessageKind::RButtonUp, MessageKind::LButtonDown}));
}

TEST(MessagePump, HeadlessTimeLimitEndsTheRunFromAnyWait) {
  auto s = StateWithInput("");
  s->options.max_time_ms = 10;
  SleepMs(*s, 10);
  try {
    SleepMs(*s, 1);
    FAIL() << "the limit did not end the run";
  } catch (const EngineExit& e) {
    EXPECT_EQ(e.code, kExitTimeLimit);
  }
  auto pumped = StateWithInput("");
  pumped->options.max_time_ms = 3;
  int pumps = 0;
  try {
    for (; pumps < 100; ++pumps) PumpMessage(*pumped);
  } catch (const EngineExit& e) {
    EXPECT_EQ(e.code, kExitTimeLimit);
  }
  EXPECT_EQ(pumps, 5);  // the first empty pump is free, then 0, 1, 2 and 3 ms pass; at 4 ms the run ends
}

}  // namespace
