#pragma once
// The native interface of archive, picture and sound-converter plug-ins (shared objects in the
// game folder, named in the script by `arc`, `spi` and `soundpressplgin`). Described for plug-in
// authors in docs/plugins.md. All entries use the C calling convention; paths are host paths
// (UTF-8), resource names are Shift_JIS as the script wrote them.
#include <cstdint>

extern "C" {

// Return values of GetFileInfo, GetFile and GetPicture.
constexpr int kMorvPluginSuccess = 0;

// Called by a plug-in during long work; a non-zero return asks it to stop.
typedef int (*MorvPluginProgress)(int done, int total, intptr_t data);

// What GetFileInfo reports about one entry of an archive.
struct MorvPluginFileInfo {
  unsigned char method[8];  // the plug-in's name for the entry's packing, free text
  uint64_t position;        // where the entry lies in the archive; 0 means "not found"
  uint64_t compressed_size;
  uint64_t file_size;
  int64_t timestamp;        // seconds since 1970, or 0
  char path[200];           // folder part of the entry's name
  char file_name[200];      // file part of the entry's name
  uint32_t crc;
};

// Archive plug-in: finds name in the archive (flag 128: compare without regard to letter case).
typedef int (*MorvGetFileInfo)(const char* archive_path, int64_t offset, const char* name, unsigned flag,
                               MorvPluginFileInfo* info);
// Archive plug-in: writes the entry at position into dest_path, a new empty file the engine has
// made for it (flag 0).
typedef int (*MorvGetFile)(const char* archive_path, int64_t position, const char* dest_path, unsigned flag,
                           MorvPluginProgress progress, intptr_t data);

// A picture handed back by GetPicture. The plug-in allocates bits with malloc; the engine copies
// the pixels and releases bits with free.
struct MorvPluginPicture {
  int32_t width;
  int32_t height;
  int32_t bits_per_pixel;  // 24 (blue, green, red) or 8 (palette indices)
  int32_t stride;          // bytes from one row to the next in bits
  int32_t bottom_up;       // non-zero when the first row in bits is the bottom row
  uint32_t palette[256];   // 8-bit pictures: 0x00RRGGBB per index
  uint8_t* bits;
};

// Picture plug-in: flag 0 -> buffer is a file path (size 0); flag 1 -> buffer holds size bytes
// of the picture file.
typedef int (*MorvGetPicture)(const char* buffer, int64_t size, unsigned flag, MorvPluginPicture* picture,
                              MorvPluginProgress progress, intptr_t data);

// Sound converter: converts the file at source_path into a playable file at dest_path.
typedef int (*MorvSoundExpand)(const char* source_path, const char* dest_path);
}
