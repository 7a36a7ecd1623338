/*
 * Resolves the codec module's single entry and returns its table, or null when the entry cannot be
 * had.
 */
#include "sound/sound_codecs.h"

#include "platform/engine_modules.h"

const SoundCodecTable* SoundCodecs(std::string* error) {
  auto entry = reinterpret_cast<SoundCodecTableEntry>(EngineModuleEntry(kSoundCodecModuleFile, kSoundCodecTableEntry, error));
  return entry ? entry() : nullptr;
}
