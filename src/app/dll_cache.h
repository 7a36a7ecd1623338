#pragma once
// DllCache: up to 256 loaded optional modules, filled in load order, never shrinking.
#include <string>

struct EngineState;

constexpr int kDllCacheSlots = 256;

struct DllCacheSlot {
  void* handle = nullptr;
  std::string name;  // the name as asked for (stored even when the load failed)
};

struct DllCache {
  DllCacheSlot slots[kDllCacheSlots];
  int count = 0;
  ~DllCache();
};

// Resolves an entry of an optional module; nullptr when the module or the entry is absent.
void* DllCacheResolve(DllCache& cache, const std::string& dll_name_sjis, const std::string& entry);
