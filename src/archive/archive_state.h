#pragma once
// The archive subsystem's part of EngineState: switches and folders set by the define block, the
// MVA and MV2 indices, and the plug-in tables.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

constexpr int32_t kMaxResourceNameBytes = 255;  // longer names are not supported anywhere
constexpr int32_t kMaxArchiveFolderBytes = 255;
constexpr int32_t kMaxPluginTableEntries = 50;
constexpr int32_t kMvaBucketCount = 256;
constexpr int32_t kMvaArchiveCount = 11;  // arc.mva, arc1.mva ... arc9.mva, and the additional folder's arc.mva
constexpr int32_t kAdditionalMvaArchive = 10;
constexpr int32_t kMv2ArchiveCount = 100;  // 00.mv2 ... 99.mv2

// MVA entry compression kinds.
constexpr uint8_t kMvaStored = 0;
constexpr uint8_t kMvaSpb = 1;
constexpr uint8_t kMvaLzss = 2;

struct MvaEntry {
  std::string name;  // lower-cased, '\' separators
  uint8_t archive = 0;
  uint8_t compression = 0;
  uint64_t position = 0;  // data offset + offset, without the prefix
  uint32_t stored_size = 0;
  uint32_t unpacked_size = 0;
};

// MvaIndex: built once per process, then answers every MVA lookup from memory.
struct MvaIndex {
  bool built = false;
  std::vector<MvaEntry> buckets[kMvaBucketCount];
};

struct Mv2Entry {
  uint8_t archive = 0;  // NN of NN.mv2
  uint64_t position = 0;
  uint32_t size = 0;
};

struct ArchiveState {
  bool mva_on = false;
  bool prefix_a = false;  // `mv2`: one byte before the MVA header
  bool prefix_b = false;  // `mv3`: two bytes before the MVA header
  bool mv2_on = false;
  std::string mva_dir;      // `mvadir`, Shift_JIS, without a trailing '\'
  std::string add_mva_dir;  // `addmvadir`
  // The folder leaves the game folder, which the player has not allowed: it holds no archives.
  bool mva_dir_refused = false;
  bool add_mva_dir_refused = false;
  MvaIndex mva_index;
  std::map<std::string, Mv2Entry> mv2_index;  // Mv2Index: lower-cased name -> entry
  std::vector<std::string> archive_plugins;   // ArchivePlugins: "archive|dll", lower-cased
  std::vector<std::string> picture_plugins;   // PicturePlugins: "dll|extension"
  std::vector<std::string> sound_plugins;     // SoundPlugins: "dll|extension"
};
