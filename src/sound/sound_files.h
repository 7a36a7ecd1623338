#pragma once
// Sound files named by the script: found loose or in the archives, checked by extension (an
// extension a player does not take goes through the converter modules of soundpressplgin), and
// decoded into the mixer's format.
#include <string>

#include "sound/pcm_sound.h"

struct EngineState;

// Who asks: each player takes its own extensions.
enum class SoundUse { Channel, Wave, Midi, Music };

// The bytes of the file to play. False when the command must end without playing (a missing
// file under noloaderror, or for a channel under nodv; a converter without "expand"); a file
// found nowhere is otherwise fatal ("ロードエラー").
bool ReadSoundFile(EngineState& s, const std::string& name_sjis, SoundUse use, std::string& bytes);
// The last extension of the file name, lower-cased ("" when the name has none). Dots in folder
// names do not count.
std::string SoundFileExtension(const std::string& name_sjis);
// Decodes the bytes for a sound channel: WAV, or Ogg through the "oggdec.dll" module (without
// it, fatal). One-shot plays of an Ogg sound last at least one second.
bool DecodeChannelSound(EngineState& s, const std::string& bytes, PcmSound& out);
