#pragma once
// A file written in pieces that takes its place all at once: the bytes go to a temporary file in
// the target's folder, and Commit flushes it to disk and renames it over the target. Until then
// the target keeps its old contents (or stays absent), so a crash or a kill never leaves a
// half-written file under the target's name.
#include <cstddef>
#include <string>

class StagedFile {
 public:
  StagedFile() = default;
  ~StagedFile();  // an uncommitted file is abandoned
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Creates the temporary file beside host_path; false when the folder does not allow it or
  // host_path names a folder.
  bool Open(const std::string& host_path);
  bool IsOpen() const { return fd_ >= 0; }
  // Appends bytes (buffered). A failed write is remembered and makes Commit fail.
  void Write(const void* data, size_t size);
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // Writes out, syncs and renames over the target. False on any failure; the target is then left
  // as it was and the temporary file removed. Closes the file either way.
  bool Commit();
  // Removes the temporary file; the target is left as it was.
  void Abandon();

 private:
  bool Flush();

  int fd_ = -1;
  bool failed_ = false;
  std::string target_path_;
  std::string temp_path_;
  std::string buffer_;
};
