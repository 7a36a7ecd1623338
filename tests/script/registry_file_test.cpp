/*
 * Checks how values are looked up in the registry text file and how getreg hands them to scripts.
 * The lookup tests pass file contents straight to LookUpRegistryValue, so they touch no disk. The
 * folder test and the getreg test go through the environment instead: EnvOverride points
 * XDG_CONFIG_HOME or HOME somewhere known, and the paths follow from that. Keys, names and results
 * are Shift_JIS while the expectations are written in UTF-8, hence the conversions around the
 * calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/user_config.h"
#include "script/registry_file.h"
#include "support/engine_harness.h"

namespace {

// Sets an environment variable for the test's duration and puts the old value back.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string because the pointer from getenv may stop being valid
    // once setenv or unsetenv runs.
    if (const char* old = std::getenv(name)) old_ = old;
    // A null value removes the variable for the duration, which differs from setting it to an
    // empty string.
    if (value) setenv(name, value, 1);
    else unsetenv(name);
  }
  ~EnvOverride() {
    // An empty optional means the variable did not exist before, so it is removed again rather
    // than left as an empty string.
    if (old_) setenv(name_, old_->c_str(), 1);
    else unsetenv(name_);
  }

 private:
  // Only the pointer is kept and the destructor uses it again, so the name must outlive the
  // object; string literals do.
  const char* name_;
  std::optional<std::string> old_;
};

// InstallPath appears before any key and twice under the game's key; only the first one under the
// key may be found. The game's key also comes back in other letter case with outer backslashes,
// and its Later value has to join the first section.
const char kRegistry[] =
    "# installer settings\r\n"
    "InstallPath=before any key\r\n"
    "[Software\\Vendor\\Game]\r\n"
    "  InstallPath = C:\\Games\\Game  \r\n"
    "Padded=\"  kept  \"\r\n"
    "@=the default\r\n"
    "; a comment=not a value\r\n"
    "Title=日本語\r\n"
    "InstallPath=second\r\n"
    "no equals sign\r\n"
    "[\\software\\VENDOR\\game\\]\r\n"
    "Later=merged\r\n"
    "[Software\\ソ]\r\n"
    "x=trail byte\r\n"
    "[]\r\n"
    "Top=root\r\n";

TEST(RegistryFile, LookupRules) {
  struct Case {
    const char* key;
    const char* name;
    const char* value;  // nullptr: missing
  };
  // Unquoted values lose the blanks around them while quoted ones keep theirs, an empty name asks
  // for the @ entry, and a parent or child key never borrows a value.
  const Case cases[] = {
      {"Software\\Vendor\\Game", "InstallPath", "C:\\Games\\Game"},
      {"SOFTWARE\\vendor\\GAME", "installpath", "C:\\Games\\Game"},
      {"Software\\Vendor\\Game\\", "Padded", "  kept  "},
      {"Software\\Vendor\\Game", "", "the default"},
      {"Software\\Vendor\\Game", "Title", "日本語"},
      {"Software\\Vendor\\Game", "Later", "merged"},
      {"Software\\Vendor\\Game", "; a comment", nullptr},
      {"Software\\Vendor\\Game", "no equals sign", nullptr},
      {"Software\\Vendor", "InstallPath", nullptr},
      {"Software\\Vendor\\Game\\Sub", "InstallPath", nullptr},
      {"Software\\ソ", "x", "trail byte"},  // the second byte of ソ is a backslash
      {"", "Top", "root"},
  };
  std::string file = kRegistry;  // UTF-8, as the file is written
  for (const Case& c : cases) {
    auto got = LookUpRegistryValue(file, SjisOf(c.key), SjisOf(c.name));
    if (c.value == nullptr) {
      EXPECT_FALSE(got.has_value()) << c.key << " / " << c.name;
    } else {
      ASSERT_TRUE(got.has_value()) << c.key << " / " << c.name;
      EXPECT_EQ(Utf8Of(*got), c.value) << c.key << " / " << c.name;
    }
  }
}

TEST(RegistryFile, ShiftJisFilesAndTheLengthLimit) {
  // Bytes that are not UTF-8 are taken as Shift_JIS unchanged.
  EXPECT_EQ(LookUpRegistryValue(SjisOf("[k]\nv=日本語\n"), "k", "v"), SjisOf("日本語"));
  // 255 bytes is the longest value returned; one byte more counts as missing and is not cut short.
  EXPECT_EQ(LookUpRegistryValue("[k]\nv=" + std::string(255, 'a'), "k", "v"), std::string(255, 'a'));
  EXPECT_EQ(LookUpRegistryValue("[k]\nv=" + std::string(256, 'a'), "k", "v"), std::nullopt);
}

TEST(RegistryFile, FileLivesInTheUserConfigFolder) {
  {
    EnvOverride config("XDG_CONFIG_HOME", "/cfg");
    EXPECT_EQ(UserConfigFolder(), "/cfg/morvane");
    EXPECT_EQ(RegistryFilePath(), "/cfg/morvane/registry.txt");
  }
  // HOME stays fixed for both remaining checks, so the fallback path does not depend on who runs
  // the test.
  EnvOverride home("HOME", "/home/player");
  {
    EnvOverride relative("XDG_CONFIG_HOME", "relative/cfg");  // not valid: ignored
    EXPECT_EQ(UserConfigFolder(), "/home/player/.config/morvane");
  }
  EnvOverride none("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(UserConfigFolder(), "/home/player/.config/morvane");
}

TEST(RegistryFile, GetRegReadsTheFileAndGivesEmptyForMissingValues) {
  TempFolder config;
  config.Write("morvane/registry.txt", "[Software\\Vendor\\Game]\nInstallPath=C:\\Games\\ゲーム\n");
  EnvOverride env("XDG_CONFIG_HOME", config.path.c_str());
  GameRun run = RunGame({{"0.txt", GameScript("",
                                              "getreg $1, \"Software\\Vendor\\Game\", \"InstallPath\"\n"
                                              "mov $2, \"old\"\n"
                                              "getreg $1+1, \"Software\\Vendor\\Game\", \"Missing\"\n"
                                              "mov $3, \"old\"\n"
                                              "getreg $3, \"Software\\Other\", \"InstallPath\"\n"
                                              "end\n")}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  // $2 and $3 held "old" before their lookups failed. Their absence from the dump shows that
  // getreg stored an empty string instead of leaving them alone.
  EXPECT_EQ(run.dump, "$1=C:\\Games\\ゲーム\n");

  TempFolder empty_config;  // no registry file at all
  // This override is nested in the one above: it is destroyed first and puts back the first
  // folder's path, then the outer one restores the original value.
  EnvOverride no_file("XDG_CONFIG_HOME", empty_config.path.c_str());
  run = RunGame({{"0.txt", GameScript("", "mov $1, \"old\"\ngetreg $1, \"Software\\Vendor\\Game\", \"InstallPath\"\nend\n")}});
  ASSERT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(run.dump, "");

  run = RunGame({{"0.txt", GameScript("", "getreg %1, \"k\", \"v\"\nend\n")}});
  EXPECT_EQ(run.error, "構文エラー: getregの第一引数は文字変数です。");
}

}  // namespace
