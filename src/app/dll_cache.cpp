#include "app/dll_cache.h"

#include "platform/native_modules.h"

DllCache::~DllCache() {
  for (int i = 0; i < count; ++i) CloseModule(slots[i].handle);
}

void* DllCacheResolve(DllCache& cache, const std::string& dll_name_sjis, const std::string& entry) {
  for (int i = 0; i < cache.count; ++i)
    if (cache.slots[i].name == dll_name_sjis) return ModuleEntry(cache.slots[i].handle, entry);
  if (cache.count >= kDllCacheSlots) return nullptr;
  DllCacheSlot& slot = cache.slots[cache.count++];
  slot.name = dll_name_sjis;  // kept even when the load fails, so a missing module is not retried
  slot.handle = OpenModule(dll_name_sjis);
  return ModuleEntry(slot.handle, entry);
}
