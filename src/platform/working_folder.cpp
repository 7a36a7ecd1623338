/*
 * Moves the process to another working folder and makes relative paths absolute against the
 * current one.
 */
#include "platform/working_folder.h"

#include <unistd.h>

#include <climits>

#include "platform/files.h"

bool ChangeToGameFolder(const std::string& host_path) {
  if (chdir(host_path.c_str()) != 0) return false;
  // Relative paths now lead elsewhere, so earlier directory lookups must not be reused.
  InvalidateDirectoryCache();
  return true;
}

std::string AbsoluteHostPath(const std::string& host_path) {
  if (host_path.empty() || host_path[0] == '/') return host_path;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return std::string();
  return std::string(cwd) + "/" + host_path;
}
