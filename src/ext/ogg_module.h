#pragma once
// The Ogg Vorbis decoder module the engine ships under the DLL name "oggdec.dll", over
// libvorbisfile. The sound channels find it through the module cache and use three entries:
//
//   OggOpen(path, out channels, out rate, out length)
//     decodes the whole Ogg Vorbis file at `path` (a host path); reports its channel count, its
//     sample rate and the length of the decoded sound in bytes of 16-bit samples. Returns 1 on
//     success, 0 when the file cannot be read or is not Ogg Vorbis.
//   OggDecode(destination, bytes)
//     copies up to `bytes` bytes of the decoded sound (16-bit little-endian, interleaved) to
//     destination and returns how many it copied.
//   OggClose()
//     forgets the decoded sound.
#include <cstdint>
#include <string>
#include <vector>

using OggOpenEntry = int32_t (*)(const char* path, int16_t* channels, int32_t* rate, int32_t* length);
using OggDecodeEntry = int32_t (*)(void* destination, int32_t bytes);
using OggCloseEntry = void (*)();

// Registers the module under "oggdec.dll". Called once at start-up; calling it again is harmless.
void RegisterOggModule();
// Decodes a whole Ogg Vorbis stream held in memory into interleaved 16-bit samples.
bool DecodeVorbisMemory(const std::string& bytes, std::vector<int16_t>& samples, int32_t& channels, int32_t& rate);
