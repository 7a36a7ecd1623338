#include "platform/native_modules.h"

#include <dlfcn.h>

#include <vector>

#include "platform/files.h"
#include "platform/sjis.h"

namespace {

struct BuiltinModule {
  std::string name;
  ModuleEntries entries;
};

std::vector<BuiltinModule>& BuiltinModules() {
  static std::vector<BuiltinModule> modules;
  return modules;
}

// A handle is either a dlopen handle or a pointer to a BuiltinModule, told apart by this tag.
struct ModuleHandle {
  const BuiltinModule* builtin = nullptr;
  void* native = nullptr;
};

}  // namespace

void RegisterBuiltinModule(const std::string& dll_name_lower, ModuleEntries entries) {
  for (auto& m : BuiltinModules())
    if (m.name == dll_name_lower) {
      m.entries = std::move(entries);
      return;
    }
  BuiltinModules().push_back({dll_name_lower, std::move(entries)});
}

void* OpenModule(const std::string& dll_name_sjis) {
  // The engine's own modules answer to their DLL name, with or without a "dll\" folder.
  std::string lower = SjisLowerAscii(dll_name_sjis);
  for (char& c : lower)
    if (c == '\\') c = '/';
  std::string base = lower.substr(lower.rfind('/') == std::string::npos ? 0 : lower.rfind('/') + 1);
  for (const auto& m : BuiltinModules())
    if (m.name == lower || m.name == base) return new ModuleHandle{&m, nullptr};

  // Other modules load only from an explicit path inside the game folder: no absolute path,
  // no drive letter, no step out of the folder.
  if (!StaysInGameFolder(dll_name_sjis)) return nullptr;
  std::vector<std::string> candidates = {dll_name_sjis};
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0)
    candidates.push_back(dll_name_sjis.substr(0, dll_name_sjis.size() - 4) + ".so");
  for (const auto& c : candidates) {
    // Only a regular file is loaded: the loader's open would wait forever on a FIFO.
    auto host = GameFileExists(c) ? ResolveGamePath(c) : std::nullopt;
    if (!host) continue;
    std::string path = *host;
    if (path.find('/') == std::string::npos) path = "./" + path;
    if (void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) return new ModuleHandle{nullptr, h};
  }
  return nullptr;
}

void* ModuleEntry(void* handle, const std::string& entry_name) {
  if (!handle) return nullptr;
  auto* h = static_cast<ModuleHandle*>(handle);
  if (h->builtin) {
    auto it = h->builtin->entries.find(entry_name);
    return it == h->builtin->entries.end() ? nullptr : it->second;
  }
  return h->native ? dlsym(h->native, entry_name.c_str()) : nullptr;
}

void CloseModule(void* handle) {
  if (!handle) return;
  auto* h = static_cast<ModuleHandle*>(handle);
  if (h->native) dlclose(h->native);
  delete h;
}
