#pragma once
// The audio output device: one stream of 44100 Hz, 16-bit, stereo frames pulled by the device in
// buffers of kAudioDeviceFrames. The device calls the render function on its own thread; the
// engine fills the buffer from its mixer. Headless runs have no device: the engine renders on the
// virtual clock instead.
#include <cstdint>
#include <memory>
#include <string>

constexpr int32_t kAudioRate = 44100;
constexpr int32_t kAudioChannels = 2;
constexpr int32_t kAudioDeviceFrames = 1024;

// Fills `frames` interleaved stereo frames at out. Called on the device's thread.
using AudioRenderFunction = void (*)(void* context, int16_t* out, int32_t frames);

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // Starts or stops the device's pulls. A device starts paused.
  virtual void SetRunning(bool running) = 0;
  // Frames the device buffers ahead of what is heard.
  virtual int32_t BufferFrames() const = 0;
};

// Opens the default output device through SDL2; null (with SDL's reason in *error) when there is
// none. The render function is not called before SetRunning(true) nor after the device is gone.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(AudioRenderFunction render, void* context, std::string* error);
