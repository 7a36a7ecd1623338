/*
 * Checks the headless backend's simulated clock, its scripted input, and what it records of the
 * window, frames and message boxes. Input tests parse a script of timed lines into a backend, then
 * either step it by hand with sleeps and polls or pump it into a transcript of strings, each
 * holding the elapsed milliseconds and the message. Comparing those strings checks order, timing
 * and content together. Time passes through sleeping and idling, so a test must move the clock
 * before a later input can arrive.
 */
#include "platform/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sjis.h"

namespace {

// Turns a message into the text used in the expected tables. A kind without its own case prints
// its number, so an unexpected message shows up as a mismatch rather than being dropped.
std::string Describe(const PlatformMessage& m) {
  auto at = [&](const char* name) { return std::string(name) + " " + std::to_string(m.x) + "," + std::to_string(m.y); };
  switch (m.kind) {
    case MessageKind::MouseMove: return at("move");
    case MessageKind::LButtonDown: return at("ldown");
    case MessageKind::LButtonUp: return at("lup");
    case MessageKind::RButtonDown: return at("rdown");
    case MessageKind::RButtonUp: return at("rup");
    case MessageKind::MButtonDown: return at("mdown");
    case MessageKind::MButtonUp: return at("mup");
    case MessageKind::MouseWheel: return at("wheel") + " " + std::to_string(m.wheel);
    // The alt suffix appears when lparam is exactly kKeyAltContext, which lets the tables tell
    // keys pressed with ALT held from plain ones.
    case MessageKind::KeyDown: return "keydown " + std::to_string(m.key) + (m.lparam == kKeyAltContext ? " alt" : "");
    case MessageKind::KeyUp: return "keyup " + std::to_string(m.key) + (m.lparam == kKeyAltContext ? " alt" : "");
    case MessageKind::CloseRequest: return "close";
    case MessageKind::MenuCommand: return "menu " + std::to_string(m.id);
    case MessageKind::Paint: return "paint";
    default: return "other " + std::to_string(static_cast<int>(m.kind));
  }
}

// A script that does not parse fails the test with the parser's message, but a backend is still
// returned, so the caller needs no null check for that case.
std::unique_ptr<PlatformBackend> BackendFor(const std::string& input_text, std::vector<int32_t> answers = {}) {
  HeadlessOptions options;
  std::string error;
  EXPECT_TRUE(ParseScriptedInput(input_text, options.inputs, error)) << error;
  options.answers = std::move(answers);
  return CreateHeadlessBackend(std::move(options));
}

// Pumps like an engine wait: every message that is there, then one idle millisecond, and records
// the elapsed time at which each message arrived.
std::vector<std::string> Transcript(PlatformBackend& backend, int64_t until_ms) {
  std::vector<std::string> seen;
  // The end is inclusive: with until_ms at 100, inputs due at 100 are still delivered and the loop
  // stops at 101. It ends because repeated empty polls move the clock.
  while (HeadlessElapsedMs(backend) <= until_ms) {
    PlatformMessage m;
    if (backend.PollEvent(m)) {
      seen.push_back(std::to_string(HeadlessElapsedMs(backend)) + " " + Describe(m));
    } else {
      // Idling only when the queue gave nothing keeps messages due together on the same
      // millisecond in the transcript.
      backend.IdleTick();
    }
  }
  return seen;
}

// Reading the clock twice gives the same value, so time does not depend on how often the engine
// asks. After the sleep of 250, three idle ticks add 2 ms, the first being free, which gives 252.
TEST(HeadlessClock, StartsAtAFixedValueAndMovesOnlyWhenWaiting) {
  auto backend = CreateHeadlessBackend({});
  EXPECT_EQ(backend->NowMs(), kHeadlessClockStartMs);
  EXPECT_EQ(backend->NowMs(), kHeadlessClockStartMs);
  backend->SleepMs(250);
  EXPECT_EQ(backend->NowMs(), kHeadlessClockStartMs + 250);
  // An empty pump right after a sleep costs nothing; further empty pumps in a row 1 ms each.
  backend->IdleTick();
  EXPECT_EQ(backend->NowMs(), kHeadlessClockStartMs + 250);
  backend->IdleTick();
  backend->IdleTick();
  EXPECT_EQ(backend->NowMs(), kHeadlessClockStartMs + 252);
  // Elapsed time counts from 0 and leaves out the clock's fixed start value.
  EXPECT_EQ(HeadlessElapsedMs(*backend), 252);
}

// The input is due at UINT32_MAX ms. The first sleep stops 10 ms short of it and the second passes
// it by 10, where a 32-bit elapsed count would have wrapped to 9 and the key would seem far in the
// future. Input timing therefore needs a wider count than NowMs returns.
TEST(HeadlessClock, WrapsLikeATickCountWhileInputTimingStaysExact) {
  auto backend = BackendFor("4294967295 key A\n");
  backend->SleepMs(UINT32_MAX - 10);
  PlatformMessage m;
  EXPECT_FALSE(backend->PollEvent(m));
  backend->SleepMs(20);
  // The cast keeps the low 32 bits, so the expected reading is the start value plus 9.
  EXPECT_EQ(backend->NowMs(), static_cast<uint32_t>(kHeadlessClockStartMs + uint64_t{UINT32_MAX} + 10));
  ASSERT_TRUE(backend->PollEvent(m));
  EXPECT_EQ(m.kind, MessageKind::KeyDown);
}

// Expected entries have the form that Transcript produces: elapsed milliseconds, a space, then the
// described message.
struct EventOrderCase {
  const char* name;
  const char* input;
  std::vector<std::string> expected;
};

void PrintTo(const EventOrderCase& c, std::ostream* os) { *os << c.name; }

class HeadlessEventOrder : public testing::TestWithParam<EventOrderCase> {};

TEST_P(HeadlessEventOrder, DeliversDueInputsInOrder) {
  auto backend = BackendFor(GetParam().input);
  // Pumping stops after 100 ms, which is why the close at 500 in the last row must not appear.
  EXPECT_EQ(Transcript(*backend, 100), GetParam().expected);
}

// In ShortPressesLastOnePollStep the press at 1 is released at 6, so the move and second click,
// also due at 1, arrive at 6; that click ends at 11, and the middle click due at 2 runs from 11 to
// 16. In AltMarksKeysWhileHeld, RETURN pressed at 2 is released at 7, which holds back the ALT
// release due at 3. ALT's own press carries the mark but its release does not, nor does the RETURN
// after it.
INSTANTIATE_TEST_SUITE_P(
    Table, HeadlessEventOrder,
    testing::Values(
        EventOrderCase{"ClickAtCurrentPosition", "0 move 10 20\n5 click\n",
                       {"0 move 10,20", "5 ldown 10,20", "10 lup 10,20"}},
        EventOrderCase{"ClickBeforeAnyMoveIsAtOrigin", "3 rclick\n", {"3 rdown 0,0", "8 rup 0,0"}},
        EventOrderCase{"SortedStablyByTime", "20 key B\n10 menu 40002\n10 close\n",
                       {"10 menu 40002", "10 close", "20 keydown 66", "25 keyup 66"}},
        EventOrderCase{"WheelCarriesPositionAndSteps", "1 move 3 4\n2 wheel -2\n", {"1 move 3,4", "2 wheel 3,4 -2"}},
        EventOrderCase{"SeparateKeyDownAndUp", "4 keydown RETURN\n9 keyup RETURN\n", {"4 keydown 13", "9 keyup 13"}},
        EventOrderCase{"KeyHeldForItsDuration", "4 key SPACE 30\n", {"4 keydown 32", "34 keyup 32"}},
        // A release comes one poll step after its press at the earliest, and what follows waits.
        EventOrderCase{"ShortPressesLastOnePollStep", "1 click\n1 move 7 8\n1 click\n2 mclick\n",
                       {"1 ldown 0,0", "6 lup 0,0", "6 move 7,8", "6 ldown 7,8", "11 lup 7,8", "11 mdown 7,8",
                        "16 mup 7,8"}},
        EventOrderCase{"AltMarksKeysWhileHeld", "1 keydown ALT\n2 key RETURN\n3 keyup ALT\n4 key RETURN\n",
                       {"1 keydown 18 alt", "2 keydown 13 alt", "7 keyup 13 alt", "7 keyup 18", "7 keydown 13",
                        "12 keyup 13"}},
        EventOrderCase{"InputAfterTheEndIsNotDelivered", "50 close\n500 close\n", {"50 close"}}),
    [](const testing::TestParamInfo<EventOrderCase>& param) { return std::string(param.param.name); });

// The due time is inclusive: nothing at 29, delivered at 30. Once delivered the input is gone,
// leaving no pending entries.
TEST(HeadlessInput, InputIsNotDeliveredBeforeItsTime) {
  auto backend = BackendFor("30 close\n");
  PlatformMessage m;
  backend->SleepMs(29);
  EXPECT_FALSE(backend->PollEvent(m));
  backend->SleepMs(1);
  ASSERT_TRUE(backend->PollEvent(m));
  EXPECT_EQ(m.kind, MessageKind::CloseRequest);
  EXPECT_FALSE(backend->PollEvent(m));
  EXPECT_EQ(HeadlessPendingInputs(*backend), 0);
}

// Key state changes when a message is polled, not when its time comes: CONTROL is due at 0 but
// reads as up until the first poll. Mouse buttons are read through the same call, by their virtual
// key codes.
TEST(HeadlessInput, KeyAndButtonStateFollowDeliveredMessages) {
  auto backend = BackendFor("0 keydown CONTROL\n0 click\n10 keyup CONTROL\n");
  PlatformMessage m;
  EXPECT_FALSE(backend->IsKeyDown(kVkControl));
  ASSERT_TRUE(backend->PollEvent(m));  // keydown CONTROL
  EXPECT_TRUE(backend->IsKeyDown(kVkControl));
  ASSERT_TRUE(backend->PollEvent(m));  // left button down
  EXPECT_TRUE(backend->IsKeyDown(kVkLButton));
  EXPECT_FALSE(backend->PollEvent(m));  // the release waits one poll step
  backend->SleepMs(kHeadlessMinimumPressMs);
  ASSERT_TRUE(backend->PollEvent(m));  // left button up
  EXPECT_FALSE(backend->IsKeyDown(kVkLButton));
  EXPECT_TRUE(backend->IsKeyDown(kVkControl));
  // The button's release took 5 ms, so 5 more reach the 10 at which CONTROL is let go.
  backend->SleepMs(5);
  ASSERT_TRUE(backend->PollEvent(m));
  EXPECT_FALSE(backend->IsKeyDown(kVkControl));
}

// The new position can be read at once, while the move message waits its turn behind the scripted
// close already due at 0. The click at 5 names no position and so lands on 30,40.
TEST(HeadlessInput, SetMousePositionMovesAndReportsAMove) {
  auto backend = BackendFor("0 close\n5 click\n");
  backend->SetMousePosition(30, 40);
  int32_t x = 0, y = 0;
  backend->GetMousePosition(x, y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  EXPECT_EQ(Transcript(*backend, 10),
            (std::vector<std::string>{"0 close", "0 move 30,40", "5 ldown 30,40", "10 lup 30,40"}));
}

TEST(HeadlessWindow, RecordsStateAndAsksForPaintWhenShown) {
  auto backend = CreateHeadlessBackend({});
  ASSERT_TRUE(backend->CreateMainWindow(640, 480));
  backend->SetWindowTitle("title");
  PlatformMessage m;
  EXPECT_FALSE(backend->PollEvent(m));  // hidden: nothing to paint
  backend->ShowMainWindow(true);
  // The second call checks that showing the window twice before a poll still leaves a single paint
  // request.
  backend->ShowMainWindow(true);
  backend->SetFullScreen(true);
  ASSERT_TRUE(backend->PollEvent(m));
  EXPECT_EQ(m.kind, MessageKind::Paint);
  EXPECT_FALSE(backend->PollEvent(m));  // requests coalesce
  // The earlier request has been taken by now, so this paint can only come from the resize.
  backend->ResizeMainWindow(800, 600);
  ASSERT_TRUE(backend->PollEvent(m));
  EXPECT_EQ(m.kind, MessageKind::Paint);

  const HeadlessWindow* window = HeadlessWindowState(*backend);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->created);
  EXPECT_EQ(window->width, 800);
  EXPECT_EQ(window->height, 600);
  EXPECT_EQ(window->title_sjis, "title");
  EXPECT_TRUE(window->shown);
  EXPECT_TRUE(window->full_screen);
  backend->DestroyMainWindow();
  // The state is fetched again after the window is destroyed; the record is still there, marked as
  // not created.
  EXPECT_FALSE(HeadlessWindowState(*backend)->created);
}

TEST(HeadlessWindow, KeepsTheLastFramePackedWithoutRowPadding) {
  auto backend = CreateHeadlessBackend({});
  // The frame record exists before anything is presented, with a count of 0.
  EXPECT_EQ(HeadlessLastFrame(*backend)->present_count, 0);
  // 2 x 2, stride 8 (two pad bytes a row); bottom row first.
  const uint8_t bottom_up[] = {1, 2, 3, 4, 5, 6, 0xEE, 0xEE, 7, 8, 9, 10, 11, 12, 0xEE, 0xEE};
  backend->PresentFrame(bottom_up, 2, 2, 8);
  const HeadlessFrame* frame = HeadlessLastFrame(*backend);
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->present_count, 1);
  // The rows stay in the order given, bottom row first, with the pad bytes dropped. PixelAt does
  // the flipping: with 6 bytes a row, (0, 0) is read from offset 6, where the 7 is.
  EXPECT_EQ(frame->pixels, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  EXPECT_EQ(frame->PixelAt(0, 0)[0], 7);   // top-left is the last row given
  EXPECT_EQ(frame->PixelAt(1, 1)[2], 6);   // bottom-right red byte
}

// A scripted answer is fitted to the buttons the box has. The fourth box returns OK yet still uses
// up the NO, which is why the fifth finds the list empty. From there the answer is the refusing
// button, CANCEL or NO, or OK where there is nothing else.
TEST(HeadlessMessageBox, AnswersInOrderThenCautiously) {
  auto backend = BackendFor("", {kIdYes, kIdOk, kIdCancel, kIdNo});
  // Capturing has to begin before the first box, because the caption, question and answer are
  // printed to stderr during the call.
  testing::internal::CaptureStderr();
  EXPECT_EQ(backend->MessageBox("q1", "c1", kMbYesNo | kMbIconQuestion), kIdYes);
  EXPECT_EQ(backend->MessageBox("q2", "c2", kMbYesNo), kIdYes);       // OK read as agreement
  EXPECT_EQ(backend->MessageBox("q3", "c3", kMbYesNo), kIdNo);        // Cancel read as refusal
  EXPECT_EQ(backend->MessageBox("q4", "c4", kMbOk), kIdOk);           // an OK box only says OK
  EXPECT_EQ(backend->MessageBox("q5", "c5", kMbOkCancel), kIdCancel);  // list exhausted
  EXPECT_EQ(backend->MessageBox("q6", "c6", kMbYesNo), kIdNo);
  EXPECT_EQ(backend->MessageBox("q7", "c7", kMbOk | kMbIconError), kIdOk);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("c1\nq1\n[answer] YES"), std::string::npos) << printed;
  EXPECT_NE(printed.find("c5\nq5\n[answer] CANCEL (no answers left)"), std::string::npos) << printed;
}

// The strings go in as Shift_JIS, as the engine holds them, and must come out readable on a UTF-8
// terminal. With no answers configured, the yes/no box reports NO.
TEST(HeadlessMessageBox, PrintsShiftJisTextAsUtf8) {
  auto backend = CreateHeadlessBackend({});
  testing::internal::CaptureStderr();
  backend->MessageBox(Utf8ToSjis("終了しますか？"), Utf8ToSjis("終了確認"), kMbYesNo);
  std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_NE(printed.find("終了確認\n終了しますか？\n[answer] NO"), std::string::npos) << printed;
}

// The depth is taken from the options, so a run can present the engine with an 8-bit screen
// whatever the real display is.
TEST(HeadlessBackend, ReportsTheConfiguredScreenDepth) {
  HeadlessOptions options;
  options.screen_bits_per_pixel = 8;
  auto backend = CreateHeadlessBackend(options);
  EXPECT_TRUE(backend->IsHeadless());
  EXPECT_EQ(backend->ScreenBitsPerPixel(), 8);
}

}  // namespace
