#pragma once
// Process-level services: the private temporary folder, the single-instance lock, the working
// folder and native modules.
#include <map>
#include <string>

// A private folder (mode 0700) made on first use and removed with its contents at exit.
const std::string& PrivateTempDir();
void RemovePrivateTempDir();

// The single-instance lock: an flock'd file. Returns false when another process holds it.
bool AcquireInstanceLock(const std::string& lock_file_path);
void ReleaseInstanceLock();
// The lock file of the real back end, in the user's runtime folder.
std::string DefaultInstanceLockPath();

// Changes into the game folder; false if it does not exist.
bool ChangeToGameFolder(const std::string& host_path);

// Native modules. A module the engine itself provides is registered under its DLL name
// (for example "mvpng.dll") with its entry points; other modules are loaded with dlopen from an
// explicit path inside the game folder only ("x.dll" also tries "x.so").
using ModuleEntries = std::map<std::string, void*>;
void RegisterBuiltinModule(const std::string& dll_name_lower, ModuleEntries entries);
// Opens a module by its Shift_JIS DLL name; returns an opaque handle or nullptr.
void* OpenModule(const std::string& dll_name_sjis);
void* ModuleEntry(void* handle, const std::string& entry_name);
void CloseModule(void* handle);
