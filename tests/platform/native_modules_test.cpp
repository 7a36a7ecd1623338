#include "platform/native_modules.h"

#include <gtest/gtest.h>

#include "app/dll_cache.h"
#include "support/engine_harness.h"

namespace {

TEST(NativeModules, ModulesResolveBuiltinsAndNeverTheLoaderSearchPath) {
  static int marker;
  RegisterBuiltinModule("testmodule.dll", {{"Entry", &marker}});
  TempFolder folder;
  InFolder in(folder.path);
  DllCache cache;
  EXPECT_EQ(DllCacheResolve(cache, "TestModule.dll", "Entry"), &marker);
  EXPECT_EQ(DllCacheResolve(cache, "dll\\testmodule.dll", "Entry"), &marker);
  EXPECT_EQ(DllCacheResolve(cache, "TestModule.dll", "Missing"), nullptr);
  // A system library name must not be found through the loader's search path.
  EXPECT_EQ(DllCacheResolve(cache, "libc.so.6", "printf"), nullptr);
  EXPECT_EQ(DllCacheResolve(cache, "absent.dll", "Entry"), nullptr);
  EXPECT_EQ(cache.count, 4);
  // Paths that leave the game folder are never loaded.
  for (const char* outside : {"/lib/x86_64-linux-gnu/libc.so.6", "..\\outside.dll", "dll/../../x.dll", "c:\\x.dll"})
    EXPECT_EQ(OpenModule(outside), nullptr) << outside;  // each distinct name takes one slot, the missing ones too
  EXPECT_EQ(DllCacheResolve(cache, "absent.dll", "Other"), nullptr);
  EXPECT_EQ(cache.count, 4);
}

}  // namespace
