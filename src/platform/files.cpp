/*
 * Shift_JIS names from a game, written for a file system that ignores case, are turned into host
 * paths one component at a time. Each folder's listing is read once and kept under a shared mutex
 * until InvalidateDirectoryCache drops them all, so code that adds or removes files has to call
 * it. The read, size and remove functions resolve the name first and then accept regular files
 * only; ReadOnlyFile works on host paths that are already resolved.
 */
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/sjis.h"

namespace {

// Listing of one host folder: lower-cased name -> name as stored. Names are UTF-8.
using Listing = std::unordered_map<std::string, std::string>;

std::mutex g_cache_mutex;
std::unordered_map<std::string, Listing> g_listings;

// The caller must hold g_cache_mutex, and the reference lasts until the cache is cleared; adding
// other folders does not move it.
const Listing& ListingOf(const std::string& dir) {
  auto it = g_listings.find(dir);
  if (it != g_listings.end()) return it->second;
  Listing listing;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      std::string key = LowerAscii(name);
      // Prefer an exact-case name if two differ only in case; otherwise the first seen.
      listing.emplace(key, name);
    }
    closedir(d);
  }
  // A folder that could not be opened is remembered as an empty listing, so one created later is
  // not seen until the cache is cleared.
  return g_listings.emplace(dir, std::move(listing)).first->second;
}

// Splits a Shift_JIS path on '\' and '/', never inside a two-byte character.
std::vector<std::string> SplitSjisPath(const std::string& sjis) {
  std::vector<std::string> parts;
  std::string cur;
  for (size_t i = 0; i < sjis.size(); ++i) {
    unsigned char b = static_cast<unsigned char>(sjis[i]);
    // The second byte of a Shift_JIS character can be 0x5C, the code of '\', as in 表 (95 5C), so
    // both bytes are copied together. A lead byte at the very end is treated as a single byte.
    if (IsSjisLeadByte(b) && i + 1 < sjis.size()) {
      cur += sjis[i];
      cur += sjis[i + 1];
      ++i;
      continue;
    }
    if (b == '\\' || b == '/') {
      // Empty components vanish: "a//b\" gives a and b.
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
      continue;
    }
    cur += sjis[i];
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Opens a regular file for reading; -1 if it cannot be opened or is not a regular file. The open
// does not block, so that a FIFO or a device under a file's name is refused instead of waiting
// for a writer; the descriptor is made blocking again once it is known to be a regular file.
int OpenRegularFile(const std::string& host_path, int64_t* size) {
  int fd = open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  if (size) *size = static_cast<int64_t>(st.st_size);
  return fd;
}

// Only '/' counts; a leading '\' is dropped by the split, leaving a path relative to the current
// folder.
bool IsAbsolute(const std::string& sjis) { return !sjis.empty() && sjis[0] == '/'; }

std::string Join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// Matches one component in dir: the exact name if it exists, else a case-insensitive match.
std::optional<std::string> MatchComponent(const std::string& dir, const std::string& name_utf8) {
  // The listings leave these two out, so they are passed through as they stand.
  if (name_utf8 == "." || name_utf8 == "..") return name_utf8;
  const Listing& listing = ListingOf(dir);
  std::string key = LowerAscii(name_utf8);
  auto it = listing.find(key);
  if (it == listing.end()) return std::nullopt;
  // An exact-case sibling wins over the cached representative.
  if (it->second != name_utf8) {
    struct stat st;
    if (stat(Join(dir, name_utf8).c_str(), &st) == 0) return name_utf8;
  }
  return it->second;
}

}  // namespace

std::optional<std::string> ResolveGamePath(const std::string& sjis_name) {
  std::vector<std::string> parts = SplitSjisPath(sjis_name);
  if (parts.empty()) return std::nullopt;
  // Held for the whole walk, since the listings are used by reference.
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  std::string path = IsAbsolute(sjis_name) ? "/" : "";
  for (const std::string& part : parts) {
    // Each match is made inside the folder matched before it: "BGM\Title.ogg" may come out as
    // "bgm/title.OGG".
    auto match = MatchComponent(path, SjisToUtf8(part));
    if (!match) return std::nullopt;
    path = Join(path, *match);
  }
  return path;
}

bool GameFileExists(const std::string& sjis_name) {
  auto p = ResolveGamePath(sjis_name);
  if (!p) return false;
  struct stat st;
  return stat(p->c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool StaysInGameFolder(const std::string& sjis_name) {
  if (!sjis_name.empty() && (sjis_name[0] == '/' || sjis_name[0] == '\\')) return false;
  // A drive letter such as "C:" is refused even without a slash after it.
  if (sjis_name.size() >= 2 && sjis_name[1] == ':' &&
      ((sjis_name[0] >= 'A' && sjis_name[0] <= 'Z') || (sjis_name[0] >= 'a' && sjis_name[0] <= 'z')))
    return false;
  // Counts how deep the path is after each component and fails as soon as it climbs above the
  // start: "a/../b" goes 1, 0, 1 and passes, "a/../../b" reaches -1.
  int64_t depth = 0;
  for (const std::string& part : SplitSjisPath(sjis_name)) {
    if (part == ".") continue;
    if (part != "..") ++depth;
    else if (--depth < 0) return false;
  }
  return true;
}

bool RemoveGameFile(const std::string& sjis_name) {
  auto p = ResolveGamePath(sjis_name);
  if (!p) return false;
  struct stat st;
  if (stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  bool removed = unlink(p->c_str()) == 0;
  // ResolveGamePath has released the mutex by now; the cache call takes it again, and it is not
  // recursive.
  InvalidateDirectoryCache();
  return removed;
}

int64_t GameFileSize(const std::string& sjis_name) {
  auto p = ResolveGamePath(sjis_name);
  if (!p) return -1;
  struct stat st;
  if (stat(p->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

bool ReadHostFile(const std::string& host_path, std::string& out) {
  int64_t size = 0;
  int fd = OpenRegularFile(host_path, &size);
  if (fd < 0) return false;
  out.clear();
  // The size is the one seen at opening: bytes appended later are not read, and a file that has
  // since shrunk gives a shorter string.
  out.resize(static_cast<size_t>(size));
  size_t got = 0;
  while (got < out.size()) {
    ssize_t r = read(fd, out.data() + got, out.size() - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  out.resize(got);
  close(fd);
  return true;
}

namespace {

// Turns every CR LF pair into LF in place; returns the new length.
size_t CompactCrLf(char* data, size_t size) {
  // Everything before the first CR can stay where it is, and text without one returns at once.
  char* cr = static_cast<char*>(std::memchr(data, '\r', size));
  if (!cr) return size;
  size_t w = static_cast<size_t>(cr - data);
  for (size_t r = w; r < size; ++r) {
    // Only the CR of a pair is skipped, so a lone CR stays. The write position never passes the
    // read position, which makes working in place possible: "a", CR, LF, "b" shrinks from 4 bytes
    // to 3.
    if (data[r] == '\r' && r + 1 < size && data[r + 1] == '\n') continue;
    data[w++] = data[r];
  }
  return w;
}

}  // namespace

int64_t ReadGameFileInto(const std::string& sjis_name, char* dst, size_t capacity, bool text_mode) {
  auto p = ResolveGamePath(sjis_name);
  if (!p) return -1;
  int fd = OpenRegularFile(*p, nullptr);
  if (fd < 0) return -1;
  size_t got = 0;
  // capacity limits the bytes read from the file, before CR LF pairs shrink, so a text result can
  // be shorter than capacity although the file goes on.
  while (got < capacity) {
    ssize_t r = read(fd, dst + got, capacity - got);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    got += static_cast<size_t>(r);
  }
  close(fd);
  if (text_mode) got = CompactCrLf(dst, got);
  return static_cast<int64_t>(got);
}

bool ReadGameFile(const std::string& sjis_name, std::string& out, bool text_mode) {
  auto p = ResolveGamePath(sjis_name);
  if (!p || !ReadHostFile(*p, out)) return false;
  if (text_mode) out.resize(CompactCrLf(out.data(), out.size()));
  return true;
}

std::string HostPathForWrite(const std::string& sjis_name) {
  std::vector<std::string> parts = SplitSjisPath(sjis_name);
  if (parts.empty()) return std::string();
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  std::string path = IsAbsolute(sjis_name) ? "/" : "";
  for (size_t i = 0; i < parts.size(); ++i) {
    std::string utf8 = SjisToUtf8(parts[i]);
    auto match = MatchComponent(path, utf8);
    // Existing components take their stored spelling, missing ones the spelling asked for, so a
    // new file lands in the folder that is already there.
    path = Join(path, match ? *match : utf8);
  }
  return path;
}

void InvalidateDirectoryCache() {
  std::lock_guard<std::mutex> lock(g_cache_mutex);
  g_listings.clear();
}

ReadOnlyFile::~ReadOnlyFile() { Close(); }

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept : fd_(other.fd_), size_(other.size_) {
  // The source gives up the descriptor, so that only one object closes it.
  other.fd_ = -1;
  other.size_ = 0;
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept {
  // Without this test, assigning an object to itself would close its own file.
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    size_ = other.size_;
    other.fd_ = -1;
    other.size_ = 0;
  }
  return *this;
}

bool ReadOnlyFile::Open(const std::string& host_path) {
  Close();
  int fd = OpenRegularFile(host_path, &size_);
  if (fd < 0) {
    size_ = 0;
    return false;
  }
  fd_ = fd;
  return true;
}

void ReadOnlyFile::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool ReadOnlyFile::ReadAt(int64_t offset, void* buffer, size_t size) const {
  // The offset is checked first, so the subtraction cannot go negative, and comparing with what is
  // left avoids an overflowing sum: in a 100-byte file, 20 bytes at offset 90 fail because 10
  // remain.
  if (fd_ < 0 || offset < 0 || static_cast<uint64_t>(offset) > static_cast<uint64_t>(size_) ||
      size > static_cast<uint64_t>(size_ - offset))
    return false;
  char* p = static_cast<char*>(buffer);
  size_t got = 0;
  while (got < size) {
    // pread leaves the file position alone, so reads do not depend on each other's order.
    ssize_t r = pread(fd_, p + got, size - got, static_cast<off_t>(offset + static_cast<int64_t>(got)));
    if (r < 0 && errno == EINTR) continue;
    // An early end, as when the file was cut after opening, fails the whole read; the buffer may
    // then be partly filled.
    if (r <= 0) return false;
    got += static_cast<size_t>(r);
  }
  return true;
}
