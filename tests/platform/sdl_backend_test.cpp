/*
 * Runs the SDL backend on SDL's dummy video and audio drivers, so no display or sound device is
 * needed. The fixture creates a fresh backend for each test, and the tests take it through the
 * life of a window and then check its clock and idle key state.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/backend.h"

namespace {

class SdlBackendTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the backend is created, because SDL reads these variables when it starts up; the
    // 1 replaces a value already in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    backend_ = CreateSdlBackend(&error);
    ASSERT_NE(backend_, nullptr) << error;
  }
  std::unique_ptr<PlatformBackend> backend_;
};

// The limit of 1000 ends the loop even if events keep coming.
void DrainEvents(PlatformBackend& backend) {
  PlatformMessage m;
  for (int i = 0; i < 1000 && backend.PollEvent(m); ++i) {
  }
}

TEST_F(SdlBackendTest, ShowsFramesInEveryWindowState) {
  EXPECT_FALSE(backend_->IsHeadless());
  ASSERT_TRUE(backend_->CreateMainWindow(640, 480));
  backend_->SetWindowTitle("\x83\x65\x83\x58\x83\x67");  // Shift_JIS text
  std::vector<uint8_t> frame(static_cast<size_t>(640) * 3 * 480, 0x40);
  backend_->PresentFrame(frame.data(), 640, 480, 640 * 3);
  backend_->ShowMainWindow(true);
  DrainEvents(*backend_);
  backend_->SetFullScreen(true);
  backend_->PresentFrame(frame.data(), 640, 480, 640 * 3);
  backend_->SetFullScreen(false);
  backend_->ResizeMainWindow(800, 600);
  std::vector<uint8_t> bigger(static_cast<size_t>(800) * 3 * 600, 0x80);
  backend_->PresentFrame(bigger.data(), 800, 600, 800 * 3);
  DrainEvents(*backend_);
  int32_t x = -1, y = -1;
  backend_->GetMousePosition(x, y);
  EXPECT_GE(x, 0);
  EXPECT_GE(y, 0);
  backend_->DestroyMainWindow();
  backend_->PresentFrame(bigger.data(), 800, 600, 800 * 3);  // no window: ignored
  EXPECT_TRUE(backend_->CreateMainWindow(320, 240));
}

TEST_F(SdlBackendTest, ClockSleepsAndScreenDepthIsKnown) {
  uint32_t before = backend_->NowMs();
  backend_->SleepMs(5);
  // The unsigned difference stays right even if the millisecond counter wraps between the two
  // readings.
  EXPECT_GE(backend_->NowMs() - before, 5u);
  EXPECT_GT(backend_->ScreenBitsPerPixel(), 8);
  EXPECT_FALSE(backend_->IsKeyDown(kVkLButton));
  EXPECT_FALSE(backend_->IsKeyDown(kVkShift));
}

}  // namespace
