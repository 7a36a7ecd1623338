#pragma once
// The single-instance lock (the original platform's named mutex).
#include <string>

// An flock'd file, or a folder locked as itself. Returns false when another process holds it.
bool AcquireInstanceLock(const std::string& lock_file_path);
void ReleaseInstanceLock();
// The lock file of the real back end, in the user's runtime folder.
std::string DefaultInstanceLockPath();
