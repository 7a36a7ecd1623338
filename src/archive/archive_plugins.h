#pragma once
// The plug-in tables set by `arc`, `spi` and `soundpressplgin`, and the calls into their
// modules. A module is loaded only through the DllCache and only from a path inside the game
// folder; an absent module or entry means the feature is absent.
#include <cstdint>
#include <optional>
#include <string>

#include "archive/byte_source.h"
#include "archive/decoded_picture.h"
#include "archive/morvunarc_format.h"

struct EngineState;
class ExclusiveFile;

// Splits "left|right" at the first '|' outside two-byte characters; false when there is none.
bool SplitPluginEntry(const std::string& entry, std::string& left, std::string& right);
// True when the module file name (after the last '\' or '/') is "morvunarc.dll", the archive
// format the engine reads itself.
bool IsMorvunarcModule(const std::string& dll_sjis);

// The first entry of a morvunarc archive named wanted (compared with the stored name), or none
// (also when the index is broken).
std::optional<MorvunarcEntry> FindInMorvunarc(const ByteSource& archive, const std::string& wanted);

// Tries every `arc` entry in order and writes the resource into file. True when one yielded it.
// An entry that the archive gives as larger than max_bytes is not written: too_large is set
// (the result is still true: the resource was found).
bool ExtractThroughArchivePlugins(EngineState& s, const std::string& name_sjis, ExclusiveFile& file, uint64_t max_bytes,
                                  bool& too_large);

// The module of the first `spi` entry for that extension (lower-cased), or "".
std::string FindPicturePlugin(const EngineState& s, const std::string& extension);
// Loads a picture with the module's GetPicture: flag 0 with data a NUL-terminated path, flag 1
// with size bytes of picture data. False when the module, its entry or the load fails.
bool LoadPictureThroughPlugin(EngineState& s, const std::string& dll_sjis, const char* data, int64_t size, unsigned flag,
                              DecodedPicture& out);

// The module of the first `soundpressplgin` entry whose extension equals extension, or "".
std::string FindSoundConverter(const EngineState& s, const std::string& extension);
// Runs the module's "expand" from source_path to dest_path. False when the module or the entry
// is absent.
bool RunSoundConverter(EngineState& s, const std::string& dll_sjis, const std::string& source_path, const std::string& dest_path);
