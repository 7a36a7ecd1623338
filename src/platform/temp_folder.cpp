/*
 * Creates one temporary folder on demand and deletes it when static objects are destroyed. Both
 * steps share one path under a mutex, and an empty path means there is no folder.
 */
#include "platform/temp_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

namespace {

std::string g_temp_dir;
std::mutex g_temp_mutex;

// Defined after the path and the mutex, so it is destroyed before them and can still use both.
struct TempDirRemover {
  ~TempDirRemover() { RemovePrivateTempDir(); }
} g_temp_dir_remover;

}  // namespace

const std::string& PrivateTempDir() {
  std::lock_guard<std::mutex> lock(g_temp_mutex);
  if (g_temp_dir.empty()) {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/morvane-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    // mkdtemp rewrites the X's in place, hence the writable copy. On failure the path stays empty
    // and the next call tries again.
    if (mkdtemp(name.data())) {
      chmod(name.data(), 0700);
      g_temp_dir = name.data();
    }
  }
  return g_temp_dir;
}

void RemovePrivateTempDir() {
  std::lock_guard<std::mutex> lock(g_temp_mutex);
  if (g_temp_dir.empty()) return;
  std::error_code ec;
  std::filesystem::remove_all(g_temp_dir, ec);
  g_temp_dir.clear();
}
