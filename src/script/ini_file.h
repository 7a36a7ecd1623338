#pragma once
// Initialisation files as getini reads them: "[section]" lines and "key=value" lines.
//
// Lookup rules:
// - Lines end at LF (a CR before it is dropped); blanks (spaces and tabs) around section names,
//   keys and values are ignored.
// - A line whose first non-blank byte is '[' and that has a ']' names a section: the bytes
//   between '[' and the last ']' of the line. Any other line is a key line: the key is the text
//   before the first '=' (the whole line when it has none, with an empty value), the value the
//   text after it.
// - Section and key names are compared without regard to the case of ASCII letters; the first
//   section of a name is the one searched, and in it the first key of a name wins.
// - A value enclosed in a pair of matching quotes (" or ') loses them.
// - The value is cut to 255 bytes, never in the middle of a two-byte character.
// Text is Shift_JIS; a ']' or '=' that is the second byte of a two-byte character is no
// delimiter.
#include <cstddef>
#include <optional>
#include <string>

constexpr size_t kMaxIniValueLength = 255;

// Looks the key up in the file's bytes; nullopt when the section or the key is missing.
std::optional<std::string> LookUpIniValue(const std::string& file_bytes, const std::string& section_sjis,
                                          const std::string& key_sjis);

// The host path of the file getini reads. A name with a folder part is relative to the game
// folder; a bare name lies in the system ini folder (ini_folder, a host path; an empty folder
// holds nothing). Names are matched without regard to case. nullopt when there is no such file;
// with confined set, also for a name with a folder part that leaves the game folder.
std::optional<std::string> ResolveIniFile(const std::string& name_sjis, const std::string& ini_folder, bool confined);
