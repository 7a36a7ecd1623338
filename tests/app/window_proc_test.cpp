#include "app/window_proc.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/engine_state.h"
#include "app/fatal_error.h"

namespace {

PlatformMessage Message(MessageKind kind, int32_t x = 0, int32_t y = 0) {
  PlatformMessage m;
  m.kind = kind;
  m.x = x;
  m.y = y;
  return m;
}

// The flags the waits read: releases count as clicks and carry the position; the wheel and the
// last key are kept until a wait clears them.
TEST(WindowProcedure, TurnsMouseAndKeyMessagesIntoInputFlags) {
  auto s = std::make_unique<EngineState>();
  InputFlags& in = s->input;
  WindowProcedure(*s, Message(MessageKind::MouseMove, 5, 6));
  EXPECT_EQ(in.mouse_x, 5);
  EXPECT_EQ(in.mouse_y, 6);
  WindowProcedure(*s, Message(MessageKind::LButtonDown, 7, 8));
  EXPECT_EQ(in.click, 0);
  WindowProcedure(*s, Message(MessageKind::LButtonUp, 9, 10));
  EXPECT_EQ(in.click, 1);
  EXPECT_EQ(in.mouse_x, 9);
  EXPECT_EQ(in.mouse_y, 10);
  WindowProcedure(*s, Message(MessageKind::RButtonUp, 11, 12));
  EXPECT_EQ(in.right_click, 1);
  EXPECT_EQ(in.mouse_x, 11);
  PlatformMessage wheel = Message(MessageKind::MouseWheel);
  wheel.wheel = -1;
  WindowProcedure(*s, wheel);
  EXPECT_EQ(in.wheel, -1);
  PlatformMessage key = Message(MessageKind::KeyDown);
  key.key = kVkReturn;
  WindowProcedure(*s, key);
  EXPECT_EQ(in.last_key, kVkReturn);
  key.kind = MessageKind::KeyUp;
  key.key = kVkSpace;
  WindowProcedure(*s, key);
  EXPECT_EQ(in.last_key, kVkReturn);  // releases are not keys pressed
  EXPECT_EQ(in.click, 1);
  EXPECT_EQ(in.right_click, 1);
}

TEST(WindowProcedure, ClosingTheWindowEndsTheRunNormally) {
  for (MessageKind kind : {MessageKind::CloseRequest, MessageKind::Quit}) {
    auto s = std::make_unique<EngineState>();
    try {
      WindowProcedure(*s, Message(kind));
      FAIL() << "closing did not end the run";
    } catch (const EngineExit& e) {
      EXPECT_EQ(e.code, kExitNormal);
    }
    EXPECT_EQ(s->run.quitting, 1);
  }
}

}  // namespace
