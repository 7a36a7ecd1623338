#include "platform/staged_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "platform/files.h"

namespace {

constexpr size_t kFlushThreshold = 64 * 1024;
constexpr char kStagingMark[] = ".tmp-";
constexpr size_t kStagingMarkLength = sizeof kStagingMark - 1;
constexpr size_t kStagingTagLength = 6;
constexpr char kTagLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

struct FolderAndBase {
  std::string folder;
  std::string base;
};

FolderAndBase SplitFolder(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {".", path};
  return {slash == 0 ? std::string("/") : path.substr(0, slash), path.substr(slash + 1)};
}

// "<base>.tmp-" followed by exactly six letters or digits: the staging names of that target.
bool IsStagingNameOf(const std::string& entry, const std::string& base) {
  if (entry.size() != base.size() + kStagingMarkLength + kStagingTagLength) return false;
  if (entry.compare(0, base.size(), base) != 0) return false;
  if (entry.compare(base.size(), kStagingMarkLength, kStagingMark) != 0) return false;
  for (size_t i = base.size() + kStagingMarkLength; i < entry.size(); ++i)
    if (!std::strchr(kTagLetters, entry[i])) return false;
  return true;
}

// Removes the staging files of base in the open folder that no writer holds any more (left by a
// killed run). A staging file being written is locked by its writer and stays.
void RemoveStaleStagingFiles(int folder_fd, const std::string& base) {
  int listing_fd = dup(folder_fd);
  if (listing_fd < 0) return;
  DIR* d = fdopendir(listing_fd);
  if (!d) {
    close(listing_fd);
    return;
  }
  bool removed = false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (!IsStagingNameOf(name, base)) continue;
    int fd = openat(folder_fd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(folder_fd, name.c_str(), 0);
      removed = true;
    }
    close(fd);
  }
  closedir(d);
  if (removed) InvalidateDirectoryCache();
}

// Creates and locks a new staging file named after base in the open folder; -1 on failure. The
// file is made with mode 0666, which the umask narrows as for any new file.
int CreateStagingFile(int folder_fd, const std::string& base, std::string& temp_name) {
  std::random_device random;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = base + kStagingMark;
    for (size_t i = 0; i < kStagingTagLength; ++i) name += kTagLetters[random() % (sizeof kTagLetters - 1)];
    int fd = openat(folder_fd, name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return -1;
    }
    // Another run's clean-up may have taken the file between its creation and the lock: then
    // the name no longer leads to it, and a new one is made.
    struct stat held, named;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &held) == 0 &&
        fstatat(folder_fd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && held.st_ino == named.st_ino &&
        held.st_dev == named.st_dev) {
      temp_name = name;
      return fd;
    }
    close(fd);
  }
  return -1;
}

bool WriteAll(int fd, const char* p, size_t left) {
  while (left > 0) {
    ssize_t w = write(fd, p, left);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    left -= static_cast<size_t>(w);
  }
  return true;
}

}  // namespace

StagedFile::~StagedFile() { Abandon(); }

bool StagedFile::Open(const std::string& host_path) {
  Abandon();
  // A folder of that name could never be replaced by the file: refuse now rather than lose the
  // records when they are committed.
  struct stat target {};
  bool exists = stat(host_path.c_str(), &target) == 0;
  if (exists && S_ISDIR(target.st_mode)) return false;
  auto [folder, base] = SplitFolder(host_path);
  if (base.empty()) return false;
  // The folder is held open, so that the rename and the clean-up happen there even if the
  // working folder changes meanwhile.
  int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder_fd < 0) return false;
  RemoveStaleStagingFiles(folder_fd, base);
  std::string temp_name;
  int fd = CreateStagingFile(folder_fd, base, temp_name);
  if (fd < 0) {
    close(folder_fd);
    return false;
  }
  // The replacement keeps the permissions of the file it replaces.
  if (exists) fchmod(fd, target.st_mode & 0777);
  fd_ = fd;
  folder_fd_ = folder_fd;
  failed_ = false;
  size_ = 0;
  target_name_ = base;
  temp_name_ = temp_name;
  buffer_.clear();
  InvalidateDirectoryCache();
  return true;
}

void StagedFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return;
  size_ += size;
  if (buffer_.size() + size < kFlushThreshold) {
    buffer_.append(static_cast<const char*>(data), size);
    return;
  }
  // Large pieces go straight to the file, without a copy in the buffer.
  if (Flush() && !WriteAll(fd_, static_cast<const char*>(data), size)) failed_ = true;
}

void StagedFile::Overwrite(uint64_t offset, const void* data, size_t size) {
  if (fd_ < 0 || failed_) return;
  if (offset > size_ || size > size_ - offset || !Flush()) {
    failed_ = true;
    return;
  }
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    ssize_t w = pwrite(fd_, p, size, static_cast<off_t>(offset));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      failed_ = true;
      return;
    }
    p += w;
    size -= static_cast<size_t>(w);
    offset += static_cast<uint64_t>(w);
  }
}

bool StagedFile::Flush() {
  if (!failed_ && !WriteAll(fd_, buffer_.data(), buffer_.size())) failed_ = true;
  buffer_.clear();
  return !failed_;
}

bool StagedFile::Commit() {
  if (fd_ < 0) return false;
  // The rename happens while the file is still open and locked, so that no clean-up takes it
  // for a stale one in between. Some file systems cannot sync a folder; the rename has
  // happened either way.
  bool ok = Flush() && fsync(fd_) == 0 &&
            renameat(folder_fd_, temp_name_.c_str(), folder_fd_, target_name_.c_str()) == 0;
  if (ok) fsync(folder_fd_);
  Close(!ok);
  return ok;
}

void StagedFile::Abandon() {
  if (fd_ >= 0) Close(true);
}

void StagedFile::Close(bool remove_staging_file) {
  if (remove_staging_file) unlinkat(folder_fd_, temp_name_.c_str(), 0);
  close(fd_);
  close(folder_fd_);
  fd_ = folder_fd_ = -1;
  temp_name_.clear();
  target_name_.clear();
  buffer_.clear();
  InvalidateDirectoryCache();
}

bool WriteFileAtomically(const std::string& host_path, const void* data, size_t size) {
  StagedFile file;
  if (!file.Open(host_path)) return false;
  file.Write(data, size);
  return file.Commit();
}

bool WriteFileAtomically(const std::string& host_path, const std::string& bytes) {
  return WriteFileAtomically(host_path, bytes.data(), bytes.size());
}
