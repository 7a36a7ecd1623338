/*
 * Decodes Ogg Vorbis data through libvorbisfile and serves the result as 16-bit samples.
 * DecodeVorbisMemory feeds the library from a string by way of the read, seek and tell callbacks.
 * OggOpen decodes a whole file that way and keeps the samples in one shared state, so a new
 * successful open replaces the previous sound. OggDecode then hands them out in order from a
 * running byte offset until OggClose empties the state.
 */
#include "ext/ogg_module.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/files.h"
#include "platform/native_modules.h"

namespace {

struct MemoryStream {
  const std::string* bytes;
  // Stays within 0 ... bytes->size(); ReadMemory's unsigned subtraction relies on it.
  size_t position;
};

// Follows fread: only whole items are copied and their count is returned, 0 at the end of the
// data.
size_t ReadMemory(void* out, size_t size, size_t count, void* source) {
  auto* m = static_cast<MemoryStream*>(source);
  if (size == 0) return 0;
  const size_t left = m->bytes->size() - m->position;
  const size_t n = std::min(count, left / size);
  std::memcpy(out, m->bytes->data() + m->position, n * size);
  m->position += n * size;
  return n;
}

// A target outside the data returns -1 and leaves the position unchanged; the end itself is
// allowed.
int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryStream*>(source);
  const int64_t size = static_cast<int64_t>(m->bytes->size());
  int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<int64_t>(m->position) + offset : size + offset;
  if (to < 0 || to > size) return -1;
  m->position = static_cast<size_t>(to);
  return 0;
}

long TellMemory(void* source) { return static_cast<long>(static_cast<MemoryStream*>(source)->position); }

// The sound decoded by the last OggOpen, for the OggDecode calls that follow. The module's entries
// are called from the engine's main thread only; the lock keeps a stray caller from tearing it.
struct OggModuleState {
  std::mutex lock;
  std::vector<int16_t> samples;
  // Offset of the next byte to hand out, counted in bytes, not samples.
  size_t read = 0;
};

OggModuleState& ModuleState() {
  static OggModuleState state;
  return state;
}

int32_t OggOpen(const char* path, int16_t* channels, int32_t* rate, int32_t* length) {
  std::string bytes;
  if (!path || !ReadHostFile(path, bytes)) return 0;
  // Decoded into locals before the lock is taken, so a failed open keeps the previous sound and
  // its offset.
  std::vector<int16_t> samples;
  int32_t c = 0, r = 0;
  if (!DecodeVorbisMemory(bytes, samples, c, r)) return 0;
  // The length is reported as int32_t bytes, so 1073741823 samples are the most accepted.
  if (samples.size() * 2 > static_cast<size_t>(INT32_MAX)) return 0;
  OggModuleState& m = ModuleState();
  std::lock_guard<std::mutex> guard(m.lock);
  m.samples = std::move(samples);
  m.read = 0;
  if (channels) *channels = static_cast<int16_t>(c);
  if (rate) *rate = r;
  if (length) *length = static_cast<int32_t>(m.samples.size() * 2);
  return 1;
}

int32_t OggDecode(void* destination, int32_t bytes) {
  OggModuleState& m = ModuleState();
  std::lock_guard<std::mutex> guard(m.lock);
  if (!destination || bytes <= 0) return 0;
  const size_t total = m.samples.size() * 2;
  // With 10 bytes in total and 8 read, a request for 4 copies 2 and the next returns 0.
  const size_t n = std::min<size_t>(static_cast<size_t>(bytes), total - m.read);
  if (n > 0) std::memcpy(destination, reinterpret_cast<const uint8_t*>(m.samples.data()) + m.read, n);
  m.read += n;
  return static_cast<int32_t>(n);
}

void OggClose() {
  OggModuleState& m = ModuleState();
  std::lock_guard<std::mutex> guard(m.lock);
  m.samples = {};
  m.read = 0;
}

}  // namespace

bool DecodeVorbisMemory(const std::string& bytes, std::vector<int16_t>& samples, int32_t& channels, int32_t& rate) {
  MemoryStream stream{&bytes, 0};
  OggVorbis_File vf;
  // No close callback: the string belongs to the caller.
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&stream, &vf, nullptr, 0, callbacks) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  if (!info || info->channels < 1 || info->channels > 8 || info->rate < 1000 || info->rate > 192000) {
    ov_clear(&vf);
    return false;
  }
  channels = info->channels;
  rate = static_cast<int32_t>(info->rate);
  samples.clear();
  char buffer[16384];
  int section = 0;
  for (;;) {
    const long n = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
    if (n == OV_HOLE) continue;  // a gap in the stream: go on after it
    // 0 is the end; another error also stops here, keeping what was decoded before it.
    if (n <= 0) break;
    // A chained stream whose later part has another layout is cut there.
    const vorbis_info* now = ov_info(&vf, section);
    if (!now || now->channels != channels || now->rate != rate) break;
    const size_t old = samples.size();
    samples.resize(old + static_cast<size_t>(n) / 2);
    std::memcpy(samples.data() + old, buffer, static_cast<size_t>(n) / 2 * 2);
  }
  ov_clear(&vf);
  // Keeps whole frames only: 7 samples in 2 channels become 6.
  samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
  return !samples.empty();
}

void RegisterOggModule() {
  // The entries are stored untyped, so their signatures must stay equal to the Ogg...Entry types
  // in the header.
  RegisterBuiltinModule("oggdec.dll", {{"OggOpen", reinterpret_cast<void*>(&OggOpen)},
                                       {"OggDecode", reinterpret_cast<void*>(&OggDecode)},
                                       {"OggClose", reinterpret_cast<void*>(&OggClose)}});
}
