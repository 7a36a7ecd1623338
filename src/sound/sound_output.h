#pragma once
// Where the mixer's output goes. In a window the audio device pulls it (its callback mixes under
// the sound lock) and the service thread runs beside it. Headless there is no device: the mixer
// is run on the virtual clock, virtual millisecond n starting at frame floor(44.1 n), and the
// service passes run at their virtual times in between, so a run sounds the same every time.
// `--audio-out FILE` keeps everything mixed from time 0 and writes it as a WAV file at exit.
#include <cstdint>
#include <mutex>
#include <string>

struct EngineState;

using SoundLock = std::lock_guard<std::recursive_mutex>;

// At start-up, after the main window exists: the device (or the headless clock) and the recording.
void OpenSoundOutput(EngineState& s);
// The device, when there is none yet (a failed start-up is tried again by dsound and by every
// load). False while there is no device: sounds then play silently, not at all.
bool InitialiseSoundDevice(EngineState& s);
// Headless: mixes up to the virtual time now, running the service passes that fall due on the
// way. Called with the sound lock held before any sound state is read or changed. Does nothing in
// a window.
void CatchUpSound(EngineState& s);
// The frame at which virtual millisecond ms starts.
int64_t FrameAtMs(int64_t ms);
// The first StartExecution starts the service work (a thread in a window; headless the clock
// drives it). It runs until ReleaseSound.
void StartSoundService(EngineState& s);
// At the end of the run: the service thread stopped and joined, the device closed, every
// channel freed (headless: the mixer is run up to the end first).
void ReleaseSound(EngineState& s);
// Writes --audio-out when asked for (crash-safely); false (reported on stderr) on failure.
bool WriteAudioOut(EngineState& s);
// Bytes of a 44100 Hz 16-bit stereo WAV file holding the frames.
std::string WavFileBytes(const int16_t* samples, size_t sample_count);
