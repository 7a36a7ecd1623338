#pragma once
// The file-access layer. Engine file names are Shift_JIS, relative to the game folder (the
// working folder), with '\' or '/' as separators; a '\' is a separator only outside a two-byte
// character. Each path component is matched case-insensitively against the folder's listing
// (listings are cached; the cache is dropped whenever the engine creates or removes a file, by
// the functions here that do it).
#include <cstdint>
#include <optional>
#include <string>

// The host path (UTF-8) of an existing file or folder, or nullopt.
std::optional<std::string> ResolveGamePath(const std::string& sjis_name);
bool GameFileExists(const std::string& sjis_name);
// Whether a name stays inside the game folder: not absolute (no leading '/' or '\', no drive
// letter) and no ".." climbing above the folder ("a\..\b" stays). Only the name is looked at.
// This is the one check for every name a script gives: files, native modules and programs.
bool StaysInGameFolder(const std::string& sjis_name);
// Deletes a regular file (a symbolic link to one: the link); folders and missing files are left
// alone. False when nothing was deleted.
bool RemoveGameFile(const std::string& sjis_name);
// Size in bytes, or -1 when the file does not exist or cannot be queried.
int64_t GameFileSize(const std::string& sjis_name);
// Reads a whole file. Text mode turns every CR LF pair into LF. False if it cannot be read.
bool ReadGameFile(const std::string& sjis_name, std::string& out, bool text_mode);
// Reads a file straight into dst (at most capacity bytes); text mode turns CR LF into LF.
// Returns the number of bytes stored, or -1 if the file cannot be read.
int64_t ReadGameFileInto(const std::string& sjis_name, char* dst, size_t capacity, bool text_mode);
// The host path at which to create or replace a file: existing folders are matched
// case-insensitively, the last component is converted as written.
std::string HostPathForWrite(const std::string& sjis_name);

// Files are written through platform/staged_file.h (WriteFileAtomically, StagedFile).
bool ReadHostFile(const std::string& host_path, std::string& out);

void InvalidateDirectoryCache();

// A file opened for random-access reading (archives).
class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  ~ReadOnlyFile();
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept;
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept;

  bool Open(const std::string& host_path);
  bool IsOpen() const { return fd_ >= 0; }
  void Close();
  int64_t Size() const { return size_; }
  // Reads exactly size bytes at offset; false if the range is not wholly inside the file.
  bool ReadAt(int64_t offset, void* buffer, size_t size) const;

 private:
  int fd_ = -1;
  int64_t size_ = 0;
};
