#include "platform/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/files.h"

namespace {
constexpr size_t kFlushThreshold = 64 * 1024;
}

StagedFile::~StagedFile() { Abandon(); }

bool StagedFile::Open(const std::string& host_path) {
  Abandon();
  // A folder of that name could never be replaced by the file: refuse now rather than lose the
  // records when they are committed.
  struct stat target {};
  if (stat(host_path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) return false;
  std::string tmpl = host_path + ".tmp-XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return false;
  fd_ = fd;
  failed_ = false;
  target_path_ = host_path;
  temp_path_ = name.data();
  buffer_.clear();
  InvalidateDirectoryCache();
  return true;
}

void StagedFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= kFlushThreshold) Flush();
}

bool StagedFile::Flush() {
  const char* p = buffer_.data();
  size_t left = buffer_.size();
  while (left > 0) {
    ssize_t w = write(fd_, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      failed_ = true;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  buffer_.clear();
  return !failed_;
}

bool StagedFile::Commit() {
  if (fd_ < 0) return false;
  bool ok = Flush() && fsync(fd_) == 0;
  // mkostemp makes the file 0600; written files get the usual permissions.
  if (ok) fchmod(fd_, 0644);
  if (close(fd_) != 0) ok = false;
  fd_ = -1;
  if (ok && rename(temp_path_.c_str(), target_path_.c_str()) != 0) ok = false;
  if (!ok) unlink(temp_path_.c_str());
  temp_path_.clear();
  target_path_.clear();
  buffer_.clear();
  InvalidateDirectoryCache();
  return ok;
}

void StagedFile::Abandon() {
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  unlink(temp_path_.c_str());
  temp_path_.clear();
  target_path_.clear();
  buffer_.clear();
  InvalidateDirectoryCache();
}
