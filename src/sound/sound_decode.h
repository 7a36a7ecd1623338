#pragma once
// Decoding whole sound files into the mixer's format (stereo 16-bit at 44100 Hz). The kind of a
// file is told by its first bytes, never by its name.
#include <cstdint>
#include <string>

#include "sound/pcm_sound.h"

enum class SoundKind { Unknown, Wav, Ogg, Mp3, Midi };

SoundKind SniffSound(const std::string& bytes);

// WAV: PCM and float by the engine's own reader, other codecs through libavcodec.
bool DecodeWav(const std::string& bytes, PcmSound& out);
// MP3 through libmpg123 with its generic decoder, so that the output does not depend on the CPU.
bool DecodeMp3(const std::string& bytes, PcmSound& out);
// Ogg Vorbis through libvorbisfile (ext/ogg_module.h).
bool DecodeOgg(const std::string& bytes, PcmSound& out);
// Any of the above by its kind (MIDI is rendered, not decoded: false).
bool DecodeSound(const std::string& bytes, PcmSound& out);
