// FIFOs and devices under the names of files the engine or the tool reads are refused at once:
// a blocking open would wait for a writer that never comes.
#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/engine_harness.h"
#include "support/program_runner.h"

namespace {

void MakeFifo(const TempFolder& folder, const std::string& name) {
  ASSERT_EQ(mkfifo((folder.path + "/" + name).c_str(), 0600), 0) << name;
}

TEST(SpecialFiles, TheEngineSkipsFifosNamedLikeItsScriptConfigurationAndModules) {
  TempFolder game;
  MakeFifo(game, "0.txt");  // 00.txt is read in its place
  MakeFifo(game, "config.txt");
  MakeFifo(game, "data.txt");
  MakeFifo(game, "plugin.dll");  // an archive plug-in the engine would load for readfile
  game.Write("00.txt",
             "*define\narc \"data.arc|plugin.dll\"\ngame\n*start\nmov %1,1\nreadfile $1, \"data.txt\"\n"
             "fileexist %2, \"data.txt\"\nend\n");
  TempFolder out;
  ProgramRun run = RunProgram(BuiltProgram("morvane"),
                              "--headless --dump-state " + out.path + "/dump.txt " + game.path, 20);
  ASSERT_EQ(run.exit_code, 0) << run.output;
  EXPECT_EQ(HostFileContents(out.path + "/dump.txt"), "%1=1\n");
}

TEST(SpecialFiles, TheToolRefusesFifosAndDevices) {
  TempFolder folder;
  MakeFifo(folder, "arc.mva");
  MakeFifo(folder, "morvtxt.dat");
  std::string tool = BuiltProgram("morvane-tool");
  const std::pair<std::string, const char*> cases[] = {
      {"list " + folder.path + "/arc.mva", "cannot open"},
      {"unpack " + folder.path + "/arc.mva " + folder.path + "/out", "cannot open"},
      {"unscramble " + folder.path + "/morvtxt.dat " + folder.path + "/plain.txt", "cannot read"},
      {"scramble " + folder.path + "/morvtxt.dat " + folder.path + "/again.dat", "cannot read"},
      {"list --format mva /dev/zero", "cannot open"},
  };
  for (const auto& [arguments, message] : cases) {
    ProgramRun run = RunProgram(tool, arguments, 20);
    EXPECT_EQ(run.exit_code, 1) << arguments << "\n" << run.output;
    EXPECT_THAT(run.output, ::testing::HasSubstr(message)) << arguments;
  }
}

}  // namespace
