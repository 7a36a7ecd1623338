// The SDL back end lives in its own module, so that headless runs never map SDL and the
// window-system and audio-server libraries behind it.
#include "platform/backend.h"
#include "platform/engine_modules.h"

std::unique_ptr<PlatformBackend> CreateSdlBackend(std::string* error) {
  using Create = PlatformBackend* (*)(std::string*);
  auto create = reinterpret_cast<Create>(EngineModuleEntry(kSdlModuleFile, "MorvaneCreateSdlBackend", error));
  if (!create) return nullptr;
  return std::unique_ptr<PlatformBackend>(create(error));
}
