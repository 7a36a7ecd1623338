#pragma once
// The music player (bgm family, mv voices), the wave player (wave family, v voices), the MIDI
// player (play with a file), their fades, and stopping everything.
#include <cstdint>
#include <functional>
#include <string>

struct EngineState;

// The music volume operation: stores a as the music attenuation (not while an mv voice plays)
// and gives it to channels 198-199 and to the music player.
void ApplyMusicVolume(EngineState& s, int32_t attenuation);
// The volume dialog's three levels (attenuations), applied at once: channel 0 the voice level,
// 1-197 the sound-effect level, 198-199 and the music (with its base level) the music level; an
// mv voice playing keeps its own level.
void ApplyPlayerVolumes(EngineState& s, int32_t voice, int32_t effects, int32_t music);
// A fade time as it applies now: divided by 8 while skipping; never negative.
int32_t EffectiveFadeTime(EngineState& s, int32_t ms);
// A stepped fade on the main thread: levels from `from` to `to` (attenuations), each handed to
// apply, pumping messages between steps. `basis` is the attenuation that sets the pace (the step
// interval is f / (100 - basis)). Ends at once when the program is quitting.
void RunSteppedFade(EngineState& s, int32_t from, int32_t to, int32_t basis, int32_t ms,
                    const std::function<void(int32_t)>& apply);

// Starts music: the previous music stops (fading out), then the file plays, fading in with the
// fade-in time. loop_point_seconds < 0: no loop point. voice: an mv voice (played at the voice
// level, once).
void StartMusic(EngineState& s, const std::string& name_sjis, bool loop, double loop_point_seconds = -1, bool voice = false);
// Stops the music (fading out with the fade-out time); the loop and voice flags are cleared.
void StopMusic(EngineState& s);
bool MusicIsPlaying(EngineState& s);

void StartWave(EngineState& s, const std::string& name_sjis, bool loop, bool voice = false);
void StopWave(EngineState& s);
bool WaveVoiceIsPlaying(EngineState& s);

void StartMidi(EngineState& s, const std::string& name_sjis, bool loop);
void StopMidi(EngineState& s);

// Stops every player: the loop-music pair, the MIDI and the music (with their fade-outs); with
// loops_too, also the looping wave and every looping channel. One-shot channels are left to end.
void StopAllSound(EngineState& s, bool loops_too);
// True while a voice plays: the wave player's voice, an mv voice or channel 0.
bool VoicePlaying(EngineState& s);
