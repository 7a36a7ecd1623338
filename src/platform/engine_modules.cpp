/*
 * Finds functions by name in shared modules beside the executable, opening each module at its
 * first request and keeping the outcome in a process-wide table. One mutex covers the table, the
 * load and the symbol lookup, so simultaneous first calls load a module once.
 */
#include "platform/engine_modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <vector>

namespace {

// The folder of the running executable, with its final '/', or "" when it cannot be read.
std::string ExecutableFolder() {
  std::vector<char> path(4096);
  // readlink writes no terminating null, so the string below is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (n <= 0) return {};
  std::string exe(path.data(), static_cast<size_t>(n));
  const size_t slash = exe.rfind('/');
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

struct LoadedModule {
  void* handle = nullptr;
  std::string error;
};

}  // namespace

void* EngineModuleEntry(const char* file, const char* entry, std::string* error) {
  static std::mutex mutex;
  static std::map<std::string, LoadedModule> modules;
  std::lock_guard<std::mutex> lock(mutex);
  auto found = modules.find(file);
  if (found == modules.end()) {
    LoadedModule m;
    const std::string folder = ExecutableFolder();
    if (folder.empty()) {
      m.error = std::string("cannot find the folder of the executable to load ") + file;
    } else {
      const std::string path = folder + file;
      // The path holds a '/', so dlopen does not search the library path; RTLD_NOW reports
      // unresolved functions here, not at their first call.
      m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!m.handle) {
        const char* why = dlerror();
        m.error = why ? why : ("cannot load " + path);
      }
    }
    // A failed load is stored too: later calls return the same reason without a retry.
    found = modules.emplace(file, std::move(m)).first;
  }
  const LoadedModule& m = found->second;
  if (!m.handle) {
    if (error) *error = m.error;
    return nullptr;
  }
  void* address = dlsym(m.handle, entry);
  if (!address && error) *error = std::string(file) + " has no entry " + entry;
  return address;
}
