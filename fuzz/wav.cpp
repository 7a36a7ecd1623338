// Reads arbitrary bytes as a WAV file. A file the reader accepts must describe data inside the
// file, in whole blocks, and decode (through the engine's own converter or the codec library)
// without reading outside it.
#include <cstdint>
#include <string>

#include "sound/sound_decode.h"
#include "sound/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WavInfo info;
  if (!ParseWav(data, size, info)) return 0;
  if (info.data_offset > size || info.data_length > size - info.data_offset) __builtin_trap();
  if (info.data_length % info.format.block_align != 0) __builtin_trap();
  if (size > (1u << 16)) return 0;  // keeps each run fast
  PcmSound pcm;
  DecodeWav(std::string(reinterpret_cast<const char*>(data), size), pcm);
  if (pcm.samples.size() % 2 != 0) __builtin_trap();
  return 0;
}
