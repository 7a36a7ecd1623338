// The SDL back end and the installed fonts are modules loaded on first use: a headless run maps
// neither them nor the libraries behind them, and a headless run that draws installed-font text
// loads the font module only.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_harness.h"
#include "support/program_runner.h"

namespace {

// The shared objects the dynamic loader opened during a headless run of the game (its LD_DEBUG
// trace of file loads), one name a line.
std::string LoadedFiles(const std::string& game) {
  ProgramRun run = RunProgram("env LD_DEBUG=files " + BuiltProgram("morvane"), "--headless " + game);
  EXPECT_EQ(run.exit_code, 0) << run.output;
  std::string files;
  for (size_t at = run.output.find("file="); at != std::string::npos; at = run.output.find("file=", at + 1)) {
    const size_t end = run.output.find_first_of(" \n", at);
    files += run.output.substr(at + 5, end - at - 5) + "\n";
  }
  return files;
}

TEST(EngineModules, HeadlessRunsMapNoWindowSystemAudioServerOrFontLibraries) {
  TempFolder game;
  game.Write("0.txt", "*define\ngame\n*start\nmov %0,1\nend\n");
  const std::string files = LoadedFiles(game.path);
  ASSERT_NE(files.find("libc.so"), std::string::npos) << "no loader trace:\n" << files;
  for (const char* library : {"morvane-sdl.so", "libSDL2", "libX11", "libwayland", "libpulse", "libasound",
                              "morvane-fonts.so", "libfontconfig", "libfreetype", "libharfbuzz"})
    EXPECT_EQ(files.find(library), std::string::npos) << library << " was loaded:\n" << files;
}

TEST(EngineModules, InstalledFontTextLoadsTheFontModuleOnly) {
  TempFolder game;
  game.Write("0.txt", SjisOf("*define\ngame\n*start\n日本語の文\nend\n"));
  const std::string files = LoadedFiles(game.path);
  EXPECT_NE(files.find("morvane-fonts.so"), std::string::npos) << files;
  EXPECT_NE(files.find("libfreetype"), std::string::npos) << files;
  EXPECT_EQ(files.find("libSDL2"), std::string::npos) << files;
}

}  // namespace
