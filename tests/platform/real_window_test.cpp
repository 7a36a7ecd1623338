// The engine in a real SDL window on a private X server (Xvfb): a composed frame reaches the
// window, and after the window is resized it is shown scaled with the aspect ratio kept.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/engine_harness.h"
#include "support/png_reader.h"

namespace {

// The shell's `command -v` exits with 0 only when it finds the name, so the exit status is the
// answer and its output is thrown away.
bool HaveProgram(const char* name) { return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0; }

// Starts a command in the background and returns its process id (0 on failure).
pid_t StartInBackground(const std::string& command, const std::string& pid_file) {
  // The shell puts the command in the background and returns at once, so a zero status only means
  // that the process id was written, not that the program came up. Callers therefore wait for a
  // visible effect of the program.
  if (std::system((command + " >/dev/null 2>&1 & echo $! > " + pid_file).c_str()) != 0) return 0;
  std::ifstream in(pid_file);
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Tests the condition about every 100 ms until it holds or the time is up. The steady clock keeps
// changes of the system time from altering the limit, but a slow condition can overrun it, as the
// clock is read only between calls.
bool WaitFor(const std::function<bool()>& condition, int seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < end) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// A private X server that lives as long as the object. An empty display means that the start
// failed, so users check it before they build commands from it. The destructor's body sends
// SIGTERM before the members, and with them the folder, are destroyed.
struct XServer {
  std::string display;
  pid_t pid = 0;
  TempFolder folder;
  XServer() {
    // Xvfb picks a free display itself and writes its number to the file.
    const std::string number_file = folder.path + "/display";
    // The shell opens descriptor 3 on the number file, matching -displayfd 3. -wr makes the root
    // window white, which sets the black bars apart from the bare screen.
    pid = StartInBackground("Xvfb -displayfd 3 -screen 0 800x600x24 -wr -nolisten tcp 3>" + number_file,
                            folder.path + "/xvfb.pid");
    if (pid == 0) return;
    std::string number;
    // The shell creates the file before the server writes to it; while it is empty the extraction
    // fails and the wait goes on.
    WaitFor([&] {
      std::ifstream in(number_file);
      return static_cast<bool>(in >> number);
    }, 10);
    if (!number.empty()) display = ":" + number;
  }
  ~XServer() {
    if (pid != 0) kill(pid, SIGTERM);
  }
  bool Capture(RgbImage& out) const {
    const std::string file = folder.path + "/screen.png";
    // Takes the whole 800 x 600 screen, not just the engine's window, so positions in the image
    // are screen positions. A failed capture gives false, which lets WaitFor try again.
    if (std::system(("import -display " + display + " -window root png24:" + file + " >/dev/null 2>&1").c_str()) != 0)
      return false;
    return ReadPngFile(file, out);
  }
};

// Counts exact matches only: a pixel blended by smooth scaling would be left out, so the total
// also shows that the frame was not resampled.
int64_t CountColour(const RgbImage& image, const std::vector<uint8_t>& rgb) {
  int64_t n = 0;
  for (int32_t y = 0; y < image.height; ++y)
    for (int32_t x = 0; x < image.width; ++x) n += image.At(x, y) == rgb;
  return n;
}

TEST(RealWindow, FramesReachTheWindowAndAreLetterboxed) {
  if (!HaveProgram("Xvfb") || !HaveProgram("import") || !HaveProgram("xdotool") || !HaveProgram("xdpyinfo"))
    GTEST_SKIP() << "Xvfb, ImageMagick or xdotool missing (scripts/install-deps.sh installs them)";
  XServer x;
  ASSERT_FALSE(x.display.empty()) << "no X server could be started";
  TempFolder game;
  game.Write("0.txt", ";mode320\n*define\ngame\n*start\nbg \"#ff0000\",1\nquake 0,20000\nend\n");
  const std::string engine = std::string(MORVANE_BINARY_DIR) + "/morvane";
  const pid_t pid = StartInBackground("env SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=" + game.path + " DISPLAY=" + x.display + " " +
                                          engine + " " + game.path,
                                      game.path + "/engine.pid");
  ASSERT_NE(pid, 0);
  const std::vector<uint8_t> red{255, 0, 0};
  RgbImage screen;
  // The 320 x 240 window shows the red frame, unscaled.
  EXPECT_TRUE(WaitFor([&] { return x.Capture(screen) && CountColour(screen, red) == 320 * 240; }, 30))
      << "red pixels on the screen: " << CountColour(screen, red);

  // At (0, 0) and twice as wide: the frame (below the menu strip the window may have) keeps its
  // shape, centred between black bars, on the white screen.
  // The output lines of a command.
  auto lines_of = [](const std::string& command) {
    std::vector<std::string> lines;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return lines;
    char line[128];
    // A read takes at most 127 characters, so a longer line would arrive as several entries.
    while (fgets(line, sizeof line, p)) {
      std::string l = line;
      while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
      lines.push_back(l);
    }
    pclose(p);
    return lines;
  };
  const std::string xdotool = "DISPLAY=" + x.display + " xdotool ";
  // The search works with the stored process id because env replaces itself with the engine and
  // keeps the id.
  const std::vector<std::string> ids = lines_of(xdotool + "search --pid " + std::to_string(pid));
  const std::string window_id = ids.empty() ? std::string() : ids.front();
  int32_t window_w = 0, window_h = 0;
  for (const std::string& l : lines_of(xdotool + "getwindowgeometry --shell " + window_id)) {
    // rfind with position 0 is a starts-with test; the offsets 6 and 7 skip "WIDTH=" and
    // "HEIGHT=".
    if (l.rfind("WIDTH=", 0) == 0) window_w = std::atoi(l.c_str() + 6);
    if (l.rfind("HEIGHT=", 0) == 0) window_h = std::atoi(l.c_str() + 7);
  }
  ASSERT_FALSE(window_id.empty());
  ASSERT_EQ(window_w, 320);
  ASSERT_GE(window_h, 240);
  // Rows above the frame: a window 260 high would give 20, with the picture in rows 20 to 259.
  const int32_t strip = window_h - 240;
  EXPECT_EQ(std::system((xdotool + "windowmove " + window_id + " 0 0 >/dev/null 2>&1").c_str()), 0);
  // Only the width doubles, so the height limits the scale to 1 and the picture stays 320 wide.
  // The spare 320 columns split into 160 on either side, which puts red in columns 160 to 479.
  EXPECT_EQ(std::system((xdotool + "windowsize " + window_id + " 640 " + std::to_string(window_h) + " >/dev/null 2>&1").c_str()), 0);
  const std::vector<uint8_t> black{0, 0, 0}, white{255, 255, 255};
  // The resize takes effect some time after xdotool returns. Black at column 0 tells the new
  // layout from the old one, where the frame began at that column.
  EXPECT_TRUE(WaitFor([&] {
    return x.Capture(screen) && screen.At(160, strip + 120) == red && screen.At(0, strip + 120) == black;
  }, 10));
  // Top, middle and bottom row of the picture, probed on both sides of each edge. Column 639 is
  // the last of the window and 640 the first of the bare screen.
  for (int32_t y : {strip, strip + 120, strip + 239}) {
    EXPECT_EQ(screen.At(0, y), black) << y;
    EXPECT_EQ(screen.At(159, y), black) << y;
    EXPECT_EQ(screen.At(160, y), red) << y;
    EXPECT_EQ(screen.At(479, y), red) << y;
    EXPECT_EQ(screen.At(480, y), black) << y;
    EXPECT_EQ(screen.At(639, y), black) << y;
    EXPECT_EQ(screen.At(640, y), white) << y;
  }
  EXPECT_EQ(screen.At(100, window_h), white);
  EXPECT_EQ(CountColour(screen, red), 320 * 240);
  kill(pid, SIGTERM);
}

}  // namespace
