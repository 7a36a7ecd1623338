/*
 * Runs the mixer, counts the frames it has produced and, when asked, keeps them for a WAV file. In
 * a window the device's callback mixes while a thread runs the service passes, both under the
 * sound lock. Headless, CatchUpSound does both jobs on the calling thread, in virtual time order.
 * OpenSoundOutput comes first and StartSoundService later; ReleaseSound stops the thread and the
 * device before it frees the channels.
 */
#include "sound/sound_output.h"

#include <chrono>
#include <cstdio>
#include <cstring>

#include "app/engine_state.h"
#include "platform/headless_backend.h"
#include "platform/staged_file.h"
#include "sound/sound_service.h"

namespace {

// The largest number of frames mixed at once when catching up, which bounds the scratch buffer
// however long the gap is.
constexpr int32_t kRenderPiece = 4096;

// The device's callback: one buffer of the mix.
void RenderForDevice(void* context, int16_t* out, int32_t frames) {
  auto& s = *static_cast<EngineState*>(context);
  SoundLock guard(s.sound.lock);
  MixFrames(s.sound.mixer, out, frames);
  if (s.sound.recording_on) s.sound.recording.insert(s.sound.recording.end(), out, out + frames * 2);
  s.sound.rendered_frames += frames;
}

// The target is an absolute frame count, so one already reached mixes nothing. From 0 to 10000 it
// mixes 4096, 4096 and 1808 frames. The caller holds the sound lock.
void RenderUntilFrame(EngineState& s, int64_t target) {
  SoundState& st = s.sound;
  static thread_local std::vector<int16_t> piece;
  while (st.rendered_frames < target) {
    const int32_t n = static_cast<int32_t>(std::min<int64_t>(kRenderPiece, target - st.rendered_frames));
    piece.resize(static_cast<size_t>(n) * 2);
    MixFrames(st.mixer, piece.data(), n);
    if (st.recording_on) st.recording.insert(st.recording.end(), piece.begin(), piece.end());
    st.rendered_frames += n;
  }
}

void PutLe32(std::string& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutLe16(std::string& b, uint16_t v) {
  b.push_back(static_cast<char>(v & 0xFF));
  b.push_back(static_cast<char>(v >> 8));
}

// The lock is dropped before sleeping so that the callback and the game can take it. The stop flag
// is looked at once per pass, so a join may wait for the current sleep to end.
void ServiceThreadMain(EngineState* s) {
  for (;;) {
    int32_t sleep_ms;
    {
      SoundLock guard(s->sound.lock);
      if (s->sound.service_stop) return;
      sleep_ms = RunSoundServicePass(*s, s->platform->NowMs());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(sleep_ms));
  }
}

}  // namespace

// 44.1 frames per millisecond in whole numbers, rounded down: 15 ms gives 6615 / 10 = 661.
int64_t FrameAtMs(int64_t ms) { return ms * 441 / 10; }

bool InitialiseSoundDevice(EngineState& s) {
  SoundState& st = s.sound;
  if (st.bank.initialised) return true;
  if (!s.platform) return false;
  if (s.platform->IsHeadless()) {
    st.bank.initialised = 1;
    return true;
  }
  std::string error;
  st.device = s.platform->OpenAudioDevice(&RenderForDevice, &s, &error);
  if (!st.device) {
    // Later calls try to open the device again, but the failure is printed only once.
    if (!st.device_failure_reported) std::fprintf(stderr, "morvane: no sound: %s\n", error.c_str());
    st.device_failure_reported = true;
    return false;
  }
  {
    SoundLock guard(st.lock);
    st.bank.initialised = 1;
  }
  // Outside the sound lock: starting the device takes the device's own lock, which its callback
  // holds while it waits for the sound lock.
  st.device->SetRunning(true);
  return true;
}

void OpenSoundOutput(EngineState& s) {
  SoundState& st = s.sound;
  st.recording_on = !s.options.audio_out_path.empty();
  InitialiseSoundDevice(s);
  // The device first, then the game's sound plug-in, which is told the device's format.
  ProbeSoundPlugin(s);
}

// Alternates mixing and service passes so that each pass sees the mixer at its own due time. With
// a pass due at 20 ms, a delay of 16 and the clock at 50, it mixes to frame 882, runs a pass,
// mixes to 1587, runs the pass of 36 ms, and then mixes to 2205. The catching_up flag turns a
// nested call, made from inside a pass, into a no-op.
void CatchUpSound(EngineState& s) {
  if (!s.platform || !s.platform->IsHeadless() || s.sound.catching_up) return;
  SoundState& st = s.sound;
  SoundLock guard(st.lock);
  st.catching_up = true;
  const int64_t now = HeadlessElapsedMs(*s.platform);
  for (;;) {
    if (!st.service_started || st.next_service_ms > now) {
      RenderUntilFrame(s, FrameAtMs(now));
      break;
    }
    RenderUntilFrame(s, FrameAtMs(st.next_service_ms));
    // next_service_ms counts from the start of the run, while the pass expects a clock reading,
    // hence the added start value.
    const int32_t delay = RunSoundServicePass(s, kHeadlessClockStartMs + static_cast<uint32_t>(st.next_service_ms));
    st.next_service_ms += delay;
  }
  st.catching_up = false;
}

void StartSoundService(EngineState& s) {
  SoundState& st = s.sound;
  if (st.service_started) return;
  SoundLock guard(st.lock);
  // Done while service_started is still false, so the time before this call is mixed without any
  // passes; headless, the first pass then falls due right now.
  CatchUpSound(s);
  st.service_started = true;
  st.service_stop = false;
  if (s.platform->IsHeadless()) {
    st.next_service_ms = HeadlessElapsedMs(*s.platform);
    return;
  }
  st.service_thread = std::thread(ServiceThreadMain, &s);
}

void ReleaseSound(EngineState& s) {
  SoundState& st = s.sound;
  {
    SoundLock guard(st.lock);
    CatchUpSound(s);
    st.service_stop = true;
  }
  // Joined without the lock, because the thread must take it to see the stop flag; holding it here
  // would deadlock.
  if (st.service_thread.joinable()) st.service_thread.join();
  // The device is closed outside the lock: its callback may be waiting for it.
  if (st.device) {
    st.device->SetRunning(false);
    st.device.reset();
  }
  SoundLock guard(st.lock);
  for (int32_t c = 0; c < kMixerVoiceCount; ++c) ClearVoice(st.mixer, c);
  for (int32_t c = 0; c < kSoundChannelCount; ++c) st.bank.playing[c] = st.bank.loaded[c] = 0;
}

// sample_count counts single samples, two to a frame. The RIFF size leaves out the first 8 bytes
// of the file: one frame is 4 data bytes, so the field holds 40 and the file has 48 bytes.
std::string WavFileBytes(const int16_t* samples, size_t sample_count) {
  std::string b;
  const uint32_t data_bytes = static_cast<uint32_t>(sample_count * 2);
  b.reserve(44 + data_bytes);
  b += "RIFF";
  PutLe32(b, 36 + data_bytes);
  b += "WAVEfmt ";
  PutLe32(b, 16);
  PutLe16(b, 1);
  PutLe16(b, kAudioChannels);
  PutLe32(b, kAudioRate);
  PutLe32(b, kAudioRate * kAudioChannels * 2);
  PutLe16(b, kAudioChannels * 2);
  PutLe16(b, 16);
  b += "data";
  PutLe32(b, data_bytes);
  const size_t at = b.size();
  b.resize(at + data_bytes);
  // Little-endian samples, whatever the host's order.
  for (size_t i = 0; i < sample_count; ++i) {
    const uint16_t v = static_cast<uint16_t>(samples[i]);
    b[at + i * 2] = static_cast<char>(v & 0xFF);
    b[at + i * 2 + 1] = static_cast<char>(v >> 8);
  }
  return b;
}

bool WriteAudioOut(EngineState& s) {
  const std::string& path = s.options.audio_out_path;
  if (path.empty()) return true;
  std::string bytes;
  {
    // The bytes are built under the lock but written after it is released, so the disk does not
    // hold up other users of the sound state.
    SoundLock guard(s.sound.lock);
    CatchUpSound(s);
    bytes = WavFileBytes(s.sound.recording.data(), s.sound.recording.size());
  }
  if (!WriteFileAtomically(path, bytes)) {
    std::fprintf(stderr, "morvane: cannot write the sound output to %s\n", path.c_str());
    return false;
  }
  return true;
}
