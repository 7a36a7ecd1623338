#pragma once
// A test that loads pictures inside a fresh game folder, with an engine state of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "ext/png_module.h"
#include "gfx/load_picture.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/working_folder.h"
#include "support/engine_harness.h"

class LoadPictureTest : public ::testing::Test {
 protected:
  TempFolder folder;
  ScriptHarness h{""};
  EngineState& s = h.s;

  void SetUp() override {
    char cwd[4096];
    previous_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
    ASSERT_TRUE(ChangeToGameFolder(folder.path));
    s.platform = CreateHeadlessBackend({});
    RegisterPngModule();
  }
  void TearDown() override { ASSERT_TRUE(ChangeToGameFolder(previous_)); }

  void Put(const std::string& name, const std::string& bytes) {
    folder.Write(name, bytes);
    InvalidateDirectoryCache();
  }
  // Loads a specifier (UTF-8); "" or "caption: message" of the fatal error.
  std::string Load(Surface& surface, const std::string& specifier) {
    return h.Catch([&](EngineState& st) { LoadPicture(st, surface, SjisOf(specifier)); });
  }

 private:
  std::string previous_;
};
