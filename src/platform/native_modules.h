#pragma once
// Native modules (the original platform's LoadLibrary and GetProcAddress). A module the engine
// itself provides is registered under its DLL name (for example "mvpng.dll") with its entry
// points; other modules are loaded with dlopen from an explicit path inside the game folder only
// ("x.dll" also tries "x.so").
#include <map>
#include <string>

using ModuleEntries = std::map<std::string, void*>;
void RegisterBuiltinModule(const std::string& dll_name_lower, ModuleEntries entries);
// Opens a module by its Shift_JIS DLL name; returns an opaque handle or nullptr.
void* OpenModule(const std::string& dll_name_sjis);
void* ModuleEntry(void* handle, const std::string& entry_name);
void CloseModule(void* handle);
