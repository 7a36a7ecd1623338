#include "platform/fontconfig_init.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>

bool EnsureFontconfig() {
  static const bool initialised = [] {
    if (!FcInit()) return false;
    std::atexit(FcFini);  // fontconfig's caches go at exit, so leak checkers see them released
    return true;
  }();
  return initialised;
}
