#pragma once
// Every file the engine and the tool write takes its place all at once: the bytes go to a staging
// file beside the target ("<target>.tmp-XXXXXX"), and Commit flushes it to disk, renames it over
// the target and flushes the folder. Until then the target keeps its old contents (or stays
// absent), so a crash or a kill never leaves a half-written file under the target's name.
//
// The replacement keeps the old file's permissions; a new file gets 0666 less the umask. A
// staging file is locked while it is written, so one left behind by a killed run is known as
// stale and removed the next time the same target is staged.
#include <cstddef>
#include <cstdint>
#include <string>

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();  // an uncommitted file is abandoned
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the staging file beside host_path; false when the folder does not allow it or
  // host_path names a folder.
  bool Open(const std::string& host_path);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends bytes (buffered). A failed write is remembered and makes Commit fail.
  void Write(const void* data, size_t size);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Bytes appended so far.
  uint64_t Size() const { return size_; }
  // Replaces bytes already appended, from offset on (a header written once what follows it is
  // known). A range past the bytes appended is a failed write.
  void Overwrite(uint64_t offset, const void* data, size_t size);
  // Writes out, syncs and renames over the target. False on any failure; the target is then left
  // as it was and the staging file removed. Closes the file either way.
  bool Commit();
  // Removes the staging file; the target is left as it was.
  void Abandon();

 private:
  bool Flush();
  void Close(bool remove_staging_file);

  int fd_ = -1;
  int folder_fd_ = -1;  // the target's folder
  bool failed_ = false;
  uint64_t size_ = 0;
  std::string target_name_;  // names inside that folder
  std::string temp_name_;
  std::string buffer_;
};

// Writes a whole file through a StagedFile. False on any failure (the old file is then left as
// it was).
bool WriteFileAtomically(const std::string& host_path, const void* data, size_t size);
bool WriteFileAtomically(const std::string& host_path, const std::string& bytes);
