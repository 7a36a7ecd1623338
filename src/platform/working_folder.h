#pragma once
// The process's working folder: the engine runs inside the game folder.
#include <string>

// Changes into the game folder; false if it does not exist.
bool ChangeToGameFolder(const std::string& host_path);
// A host path made absolute against the current working folder (an absolute path is kept as
// it is; nothing is resolved or normalised). Empty when the path is empty or the working
// folder cannot be read.
std::string AbsoluteHostPath(const std::string& host_path);
