/*
 * A descriptor of 0 or more marks a file in progress. Finish closes and keeps it if all went well;
 * Discard, the destructor or another Create removes it. Creating and removing files also empties
 * the directory cache, so that later name lookups see the change.
 */
#include "platform/exclusive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>

#include "platform/files.h"

ExclusiveFile::~ExclusiveFile() {
  if (fd_ >= 0) Discard();
}

bool ExclusiveFile::Create(const std::string& host_path, int mode) {
  if (fd_ >= 0) Discard();
  int fd = open(host_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
  if (fd < 0) return false;
  fd_ = fd;
  failed_ = false;
  path_ = host_path;
  InvalidateDirectoryCache();
  return true;
}

bool ExclusiveFile::CreateUniqueIn(const std::string& folder, const std::string& suffix) {
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string stem = "x";
    for (int i = 0; i < 12; ++i) stem += kLetters[random() % (sizeof kLetters - 1)];
    if (Create(folder + "/" + stem + suffix)) return true;
    // Only a name already taken is worth another stem; an error such as a missing folder would
    // just repeat.
    if (errno != EEXIST) return false;
  }
  return false;
}

bool ExclusiveFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return false;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t w = write(fd_, p, size);
    // A signal may interrupt a write before it moves a byte, so it is tried again.
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      // The failure sticks: later writes are refused and Finish removes the file.
      failed_ = true;
      return false;
    }
    p += w;
    size -= static_cast<size_t>(w);
  }
  return true;
}

bool ExclusiveFile::Finish() {
  if (fd_ < 0) return false;
  bool ok = !failed_;
  if (close(fd_) != 0) ok = false;
  fd_ = -1;
  if (!ok) RemoveHostFile(path_);
  return ok;
}

void ExclusiveFile::Discard() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  RemoveHostFile(path_);
}

void RemoveHostFile(const std::string& host_path) {
  if (host_path.empty()) return;
  unlink(host_path.c_str());
  InvalidateDirectoryCache();
}

bool MakeFoldersNoFollow(const std::string& base, const std::vector<std::string>& parts) {
  std::string path = base;
  for (const std::string& part : parts) {
    path += "/" + part;
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    // mkdir reports EEXIST for a plain file or a link as well; lstat does not follow links, so
    // both are refused here.
    struct stat st;
    if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  InvalidateDirectoryCache();
  return true;
}
