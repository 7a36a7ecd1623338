#pragma once
// The engine's own shared modules, which hold the services whose libraries are large to map:
// the SDL window back end (with its window-system and audio-server chains) and the installed
// fonts (FreeType, fontconfig, HarfBuzz). They are loaded on first use from the folder of the
// running executable, so a headless run that draws no installed-font text maps none of them.
// A module stays loaded until the process ends.
#include <string>

// The file names of the modules, beside the executable.
constexpr const char* kSdlModuleFile = "morvane-sdl.so";
constexpr const char* kFontModuleFile = "morvane-fonts.so";

// The address of the entry `entry` of the module `file`, loading the module on first use; null,
// with the reason in *error when given, when the module or the entry cannot be found.
void* EngineModuleEntry(const char* file, const char* entry, std::string* error = nullptr);

// Marks the one function a module exports (modules are built with hidden visibility).
#define MORVANE_MODULE_ENTRY extern "C" __attribute__((visibility("default")))
