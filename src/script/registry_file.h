#pragma once
// The stand-in for the registry under HKEY_CURRENT_USER that getreg reads: a text file of
// "[key path]" lines and "name=value" lines in the user's configuration folder. The format is
// described in docs/registry.md.
#include <cstddef>
#include <optional>
#include <string>

// The value and its terminating zero must fit the 256-byte buffer getreg reads into.
constexpr size_t kMaxRegistryValueLength = 255;

// registry.txt in the user's configuration folder; empty when there is no such folder.
std::string RegistryFilePath();

// Looks a value up in the file's bytes (UTF-8, or Shift_JIS when the bytes are not valid UTF-8).
// Key path, value name and result are Shift_JIS. nullopt when the key or the value is missing or
// the value is too long for the buffer.
std::optional<std::string> LookUpRegistryValue(const std::string& file_bytes, const std::string& key_path_sjis,
                                               const std::string& value_name_sjis);
