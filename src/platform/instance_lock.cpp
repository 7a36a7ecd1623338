#include "platform/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace {
int g_lock_fd = -1;
}  // namespace

bool AcquireInstanceLock(const std::string& lock_file_path) {
  if (g_lock_fd >= 0) return true;
  // A folder is locked as itself (no file is made in it); anything else is a lock file.
  struct stat st;
  bool is_dir = stat(lock_file_path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  int fd = is_dir ? open(lock_file_path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)
                  : open(lock_file_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // a folder we cannot write to must not keep the game from starting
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
