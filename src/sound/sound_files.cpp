/*
 * Fetches the bytes of a sound named by the script, runs them through a converter module when the
 * player does not take their extension, and decodes sounds for the channels. ReadSoundFile comes
 * first and leaves bytes the player can use; DecodeChannelSound turns such bytes into mixer
 * samples. Both pass data to outside modules through files in the private temporary folder, named
 * from one shared counter, and remove them again before returning.
 */
#include "sound/sound_files.h"

#include <cstring>

#include "app/engine_state.h"
#include "app/fatal_error.h"
#include "archive/archive_plugins.h"
#include "archive/resource_lookup.h"
#include "ext/ogg_module.h"
#include "platform/exclusive_file.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "platform/temp_folder.h"
#include "sound/resample.h"
#include "sound/sound_decode.h"
#include "sound/sound_plugin.h"

namespace {

// The first byte of a two-byte Shift-JIS character. Its second byte can have the value of a
// backslash, so name scans must step over the pair.
bool IsLeadByte(uint8_t c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Expects the extension lower-cased, as SoundFileExtension returns it. Music takes everything, so
// it never reaches the converters.
bool Accepts(SoundUse use, const std::string& ext) {
  switch (use) {
    case SoundUse::Channel: return ext == "wav" || ext == "ogg";
    case SoundUse::Wave: return ext == "wav";
    case SoundUse::Midi: return ext == "mid";
    case SoundUse::Music: return true;
  }
  return false;
}

bool QuietMiss(EngineState& s, SoundUse use) {
  return s.pictures.no_load_error != 0 || (use == SoundUse::Channel && s.sound.quiet_channels != 0);
}

// A new name in the private temporary folder: every conversion and extraction gets its own.
std::string UniqueTempPath(EngineState& s, const char* extension) {
  return PrivateTempDir() + "/sound" + std::to_string(++s.sound.temp_counter) + "." + extension;
}

}  // namespace

// Walks the name once, remembering the last dot and forgetting it at each folder separator:
// "a.b.OGG" gives "ogg", and "bgm.old\track" gives "". The second byte of a two-byte character is
// skipped, so 0x83 0x5C does not count as a separator.
std::string SoundFileExtension(const std::string& name) {
  size_t start = 0, dot = std::string::npos;
  for (size_t i = 0; i < name.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(name[i]);
    if (IsLeadByte(c) && i + 1 < name.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/') {
      start = i + 1;
      dot = std::string::npos;
    } else if (c == '.') {
      dot = i;
    }
  }
  if (dot == std::string::npos || dot < start) return "";
  std::string ext = name.substr(dot + 1);
  for (char& c : ext)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return ext;
}

bool ReadSoundFile(EngineState& s, const std::string& name, SoundUse use, std::string& bytes) {
  bytes.clear();
  if (ReadResource(s, name, bytes) == ResourceSource::None) {
    if (QuietMiss(s, use)) return false;
    FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", name.c_str());
  }
  const std::string ext = SoundFileExtension(name);
  if (Accepts(use, ext)) return true;
  const std::string dll = FindSoundConverter(s, ext);
  if (dll.empty()) {
    // Only noloaderror quiets a missing converter; nodv covers just a file that is not found.
    if (s.pictures.no_load_error) return false;
    FatalErrorf(s, "ロードエラー", "ファイル%sを開けません。", name.c_str());
  }
  const std::string source = UniqueTempPath(s, ext.empty() ? "dat" : ext.c_str());
  const std::string dest = UniqueTempPath(s, use == SoundUse::Midi ? "mid" : "wav");
  // Each step runs only if the one before succeeded. On success the converter's output replaces
  // the original data in bytes; after a failure bytes must not be used, as it may still hold the
  // unconverted file.
  bool converted = WriteFileAtomically(source, bytes) && RunSoundConverter(s, dll, source, dest);
  converted = converted && ReadHostFile(dest, bytes);
  // Both files are removed whether or not the conversion worked.
  RemoveHostFile(source);
  RemoveHostFile(dest);
  InvalidateDirectoryCache();
  return converted;
}

bool DecodeChannelSound(EngineState& s, const std::string& bytes, PcmSound& out) {
  // The content decides, not the extension, so Ogg data in a file named .wav still goes to the Ogg
  // module. Everything else is tried as WAV.
  if (SniffSound(bytes) != SoundKind::Ogg) return DecodeWav(bytes, out);
  auto open = reinterpret_cast<OggOpenEntry>(DllCacheResolve(s.dlls, "oggdec.dll", "OggOpen"));
  auto decode = reinterpret_cast<OggDecodeEntry>(DllCacheResolve(s.dlls, "oggdec.dll", "OggDecode"));
  auto close = reinterpret_cast<OggCloseEntry>(DllCacheResolve(s.dlls, "oggdec.dll", "OggClose"));
  // The decoder module is loaded only when the game has no sound plug-in.
  if (!open || !decode || !close || HasSoundPlugin(s)) FatalErrorf(s, "エラー", "oggdec.dllがありません。");
  // The module reads a file: the sound is handed to it through one of its own.
  const std::string path = UniqueTempPath(s, "ogg");
  int16_t channels = 0;
  int32_t rate = 0, length = 0;
  bool ok = WriteFileAtomically(path, bytes) && open(path.c_str(), &channels, &rate, &length) != 0;
  // The file is needed only while open runs; it is removed before decoding and also when open
  // fails.
  RemoveHostFile(path);
  if (!ok) return false;
  // The length is in bytes, two to a sample: 88200 bytes make 44100 samples. A negative length
  // counts as 0.
  std::vector<int16_t> s16(static_cast<size_t>(length > 0 ? length : 0) / 2);
  const int32_t got = decode(s16.data(), static_cast<int32_t>(s16.size() * 2));
  close();
  // Trimmed to what the module really delivered, so a short decode does not leave a tail of zero
  // samples.
  s16.resize(static_cast<size_t>(got > 0 ? got : 0) / 2);
  // Also keeps the division by channels below from dividing by zero.
  if (channels < 1 || rate < 1 || s16.empty()) return false;
  if (!ConvertS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size()) / channels, channels, rate, out.samples)) return false;
  out.minimum_one_shot_frames = kAudioRate;
  return true;
}
