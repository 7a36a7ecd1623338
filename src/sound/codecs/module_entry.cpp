// The sound codec module's one export: its table.
#include "platform/engine_modules.h"
#include "sound/codecs/mix_format_converter.h"
#include "sound/codecs/sound_codec_parts.h"
#include "sound/sound_codecs.h"

// Returns the same static table on each call. Its entries are matched by position, so their order
// must follow the fields of SoundCodecTable.
MORVANE_MODULE_ENTRY const SoundCodecTable* MorvaneSoundCodecTable() {
  static const SoundCodecTable table{&ConvertAnyS16ToMixFormat, &DecodeWavWithCodec, &DecodeMp3Bytes,
                                     &NewMidiSynth,             &DeleteMidiSynth,   &NewMidiGenerator};
  return &table;
}
