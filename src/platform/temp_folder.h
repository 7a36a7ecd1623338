#pragma once
// The engine's private temporary folder (the original platform's temporary path).
#include <string>

// A private folder (mode 0700) made on first use and removed with its contents at exit.
const std::string& PrivateTempDir();
void RemovePrivateTempDir();
