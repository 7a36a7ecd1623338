/*
 * Keeps process-wide services in file-level state: a private temporary folder made on first use, a
 * held descriptor that marks the running instance, and a table of built-in modules. OpenModule
 * looks a name up in that table before it tries a library file in the game folder, and its handle
 * serves ModuleEntry until CloseModule frees it. The mutex guards only the temporary folder, so
 * calls that use the other state have to take turns.
 */
#include "platform/process_services.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/files.h"
#include "platform/sjis.h"

namespace {

std::string g_temp_dir;
std::mutex g_temp_mutex;
int g_lock_fd = -1;

// Removes the folder at normal process exit. It is declared after g_temp_dir and g_temp_mutex, so
// it is destroyed before them and can still use both.
struct TempDirRemover {
  ~TempDirRemover() { RemovePrivateTempDir(); }
} g_temp_dir_remover;

struct BuiltinModule {
  std::string name;
  ModuleEntries entries;
};

// The table is built on first use, so a registration made during static initialisation already
// finds it constructed.
std::vector<BuiltinModule>& BuiltinModules() {
  static std::vector<BuiltinModule> modules;
  return modules;
}

// A handle is either a dlopen handle or a pointer to a BuiltinModule, told apart by this tag.
struct ModuleHandle {
  const BuiltinModule* builtin = nullptr;
  void* native = nullptr;
};

// Bytes are changed one for one, so the result is as long as the input; OpenModule relies on this
// when it cuts the extension off the original name.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

}  // namespace

const std::string& PrivateTempDir() {
  std::lock_guard<std::mutex> lock(g_temp_mutex);
  if (g_temp_dir.empty()) {
    const char* base = getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/morvane-XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    // mkdtemp writes the chosen name over the X's, hence the writable, null-terminated copy. On
    // failure g_temp_dir stays empty: the caller gets an empty string and the next call tries
    // again.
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
  // The error_code form reports a failed removal without throwing, which matters because a
  // destructor calls this.
  std::filesystem::remove_all(g_temp_dir, ec);
  g_temp_dir.clear();
}

bool AcquireInstanceLock(const std::string& lock_file_path) {
  if (g_lock_fd >= 0) return true;
  // A folder is locked as itself (no file is made in it); anything else is a lock file.
  struct stat st;
  bool is_dir = stat(lock_file_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  int fd = is_dir ? open(lock_file_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                  : open(lock_file_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // a folder we cannot write to must not keep the game from starting
  // LOCK_NB makes a held lock fail at once instead of waiting. The lock lasts only while the
  // descriptor is open, so it is kept in g_lock_fd.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  g_lock_fd = fd;
  return true;
}

void ReleaseInstanceLock() {
  if (g_lock_fd < 0) return;
  flock(g_lock_fd, LOCK_UN);
  close(g_lock_fd);
  g_lock_fd = -1;
}

std::string DefaultInstanceLockPath() {
  const char* runtime = getenv("XDG_RUNTIME_DIR");
  std::string dir = runtime && *runtime ? runtime : "/tmp";
  return dir + "/morvane-" + std::to_string(getuid()) + ".lock";
}

bool ChangeToGameFolder(const std::string& host_path) {
  if (chdir(host_path.c_str()) != 0) return false;
  InvalidateDirectoryCache();
  return true;
}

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
  std::string lower = LowerAscii(dll_name_sjis);
  for (char& c : lower)
    if (c == '\\') c = '/';
  // For "dll\X.dll", lower is now "dll/x.dll" and base is "x.dll".
  std::string base = lower.substr(lower.rfind('/') == std::string::npos ? 0 : lower.rfind('/') + 1);
  for (const auto& m : BuiltinModules())
    if (m.name == lower || m.name == base) return new ModuleHandle{&m, nullptr};

  // Other modules load only from an explicit path inside the game folder: no absolute path,
  // no drive letter, no step out of the folder.
  if (lower.empty() || lower[0] == '/' || (lower.size() > 1 && lower[1] == ':')) return nullptr;
  for (size_t start = 0; start <= lower.size();) {
    size_t end = lower.find('/', start);
    if (end == std::string::npos) end = lower.size();
    // Whole path parts are compared: "a/../b" is refused, while "a..b" passes.
    if (lower.compare(start, end - start, "..") == 0) return nullptr;
    start = end + 1;
  }
  std::vector<std::string> candidates = {dll_name_sjis};
  if (lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".dll") == 0)
    candidates.push_back(dll_name_sjis.substr(0, dll_name_sjis.size() - 4) + ".so");
  for (const auto& c : candidates) {
    auto host = ResolveGamePath(c);
    if (!host) continue;
    std::string path = *host;
    // dlopen searches the system library folders for a name without a slash; the prefix ties it to
    // the file in the working folder.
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
