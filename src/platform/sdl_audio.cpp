// The audio device over SDL2: one playback device, pulled by SDL's callback.
#include <SDL.h>

#include "platform/audio_device.h"

namespace {

// Plays sound by letting SDL ask for it: Open starts the audio subsystem and a device, and SDL
// then calls Callback, which passes the buffer to the render function with its context. The
// callback runs on SDL's own thread, so both must stay usable until the destructor has closed the
// device.
class SdlAudioDevice final : public AudioDevice {
 public:
  SdlAudioDevice(AudioRenderFunction render, void* context) : render_(render), context_(context) {}
  ~SdlAudioDevice() override {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlAudioDevice(const SdlAudioDevice&) = delete;
  SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

  bool Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    // Set only after success, so that the destructor balances just a start that happened.
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kAudioRate;
    want.format = AUDIO_S16SYS;
    want.channels = kAudioChannels;
    want.samples = kAudioDeviceFrames;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts when the hardware wants another format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      if (error) *error = SDL_GetError();
      return false;
    }
    // The device opens paused; no sound is pulled until SetRunning(true).
    frames_ = have.samples;
    return true;
  }

  void SetRunning(bool running) override { SDL_PauseAudioDevice(device_, running ? 0 : 1); }
  int32_t BufferFrames() const override { return frames_; }

 private:
  static void Callback(void* userdata, Uint8* stream, int len) {
    auto* self = static_cast<SdlAudioDevice*>(userdata);
    // SDL gives the length in bytes and the renderer wants frames of 16-bit samples: with two
    // channels, 4096 bytes are 1024 frames.
    self->render_(self->context_, reinterpret_cast<int16_t*>(stream), len / (2 * kAudioChannels));
  }

  AudioRenderFunction render_;
  void* context_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  int32_t frames_ = kAudioDeviceFrames;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioRenderFunction render, void* context, std::string* error) {
  auto device = std::make_unique<SdlAudioDevice>(render, context);
  if (!device->Open(error)) return nullptr;
  return device;
}
