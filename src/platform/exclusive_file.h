#pragma once
// Files the engine and the authors' tool create from archive contents: always new files
// (O_EXCL), never opened through a symbolic link (O_NOFOLLOW), so that extraction cannot
// overwrite or redirect to anything that already exists.
#include <cstddef>
#include <string>
#include <vector>

class ExclusiveFile {
 public:
  ExclusiveFile() = default;
  ~ExclusiveFile();  // an unfinished file is removed
  ExclusiveFile(const ExclusiveFile&) = delete;
  ExclusiveFile& operator=(const ExclusiveFile&) = delete;

  // Creates host_path; false if it exists (as anything, a link included) or cannot be made.
  bool Create(const std::string& host_path, int mode = 0600);
  // Creates a file with a generated name in folder: a random stem followed by suffix.
  bool CreateUniqueIn(const std::string& folder, const std::string& suffix);
  bool Write(const void* data, size_t size);
  // Closes; false if any write failed (the file is then removed). Extracted copies are
  // disposable, so they are not synced to disk.
  bool Finish();
  // Closes and removes the file.
  void Discard();
  const std::string& path() const { return path_; }

 private:
  int fd_ = -1;
  bool failed_ = false;
  std::string path_;
};

// Removes a file the engine made (a temporary copy); a missing file is not an error.
void RemoveHostFile(const std::string& host_path);
// Makes folder base/parts[0]/parts[1]/... (base must exist). Every component is made as a real
// folder or must already be one; a symbolic link anywhere on the way is refused.
bool MakeFoldersNoFollow(const std::string& base, const std::vector<std::string>& parts);
