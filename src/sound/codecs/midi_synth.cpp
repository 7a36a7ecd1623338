/*
 * Turns MIDI bytes into stereo 16-bit samples with FluidSynth, on demand. NewMidiSynth builds the
 * settings, the synthesizer and its sound font; NewMidiGenerator then attaches a file player to
 * that synthesizer, and each Render call both advances the song and produces its sound. Generators
 * borrow the synthesizer and share its channels, so starting a new one resets whatever another was
 * sounding.
 */
#include "sound/codecs/sound_codec_parts.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/audio_device.h"

struct MidiSynth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
};

// Accepts null and a half-built object, which NewMidiSynth relies on when it fails midway. The
// synthesizer goes before the settings because it was made from them and may still refer to them.
void DeleteMidiSynth(MidiSynth* m) {
  if (!m) return;
  if (m->synth) delete_fluid_synth(m->synth);
  if (m->settings) delete_fluid_settings(m->settings);
  delete m;
}

namespace {

void QuietLog(int, const char*, void*) {}

class MidiGenerator final : public SampleGenerator {
 public:
  MidiGenerator(MidiSynth& synth, fluid_player_t* player) : synth_(synth), player_(player) {}
  // The synthesizer outlives the player, so notes still held would ring into the next song. The
  // player is stopped and deleted first, then channel -1 silences all channels.
  ~MidiGenerator() override {
    fluid_player_stop(player_);
    delete_fluid_player(player_);
    fluid_synth_all_sounds_off(synth_.synth, -1);
  }
  MidiGenerator(const MidiGenerator&) = delete;
  MidiGenerator& operator=(const MidiGenerator&) = delete;

  // Rendered as floating point and rounded here: the synthesizer's own 16-bit output is dithered,
  // which would leave noise in the silences.
  int32_t Render(int16_t* out, int32_t frames) override {
    // Tested before rendering, so the block in which the song ends is still delivered whole and
    // the next call returns 0.
    if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return 0;
    scratch_.resize(static_cast<size_t>(frames) * 2);
    // Both channels go to the same buffer with stride 2, left from offset 0 and right from offset
    // 1, which gives interleaved frames.
    fluid_synth_write_float(synth_.synth, frames, scratch_.data(), 0, 2, scratch_.data(), 1, 2);
    // Full scale is 32768: 0.5 becomes 16384, while 1.0 would become 32768 and is clamped to 32767
    // before the narrowing cast.
    for (size_t i = 0; i < scratch_.size(); ++i)
      out[i] = static_cast<int16_t>(std::lrint(std::clamp(scratch_[i] * 32768.0f, -32768.0f, 32767.0f)));
    return frames;
  }

 private:
  MidiSynth& synth_;
  fluid_player_t* player_;
  std::vector<float> scratch_;
};

}  // namespace

// The sound font: $MORVANE_SOUNDFONT when set, else the packaged General MIDI font.
static std::string MidiSoundFontPath() {
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("MORVANE_SOUNDFONT"); env && *env) return env;
  return "/usr/share/sounds/sf3/FluidR3Mono_GM.sf3";
}

MidiSynth* NewMidiSynth(std::string* error) {
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, QuietLog, nullptr);
  // Owns the partly built object, so each early return below frees what exists so far; release()
  // at the end passes ownership to the caller.
  std::unique_ptr<MidiSynth, void (*)(MidiSynth*)> m(new MidiSynth, &DeleteMidiSynth);
  m->settings = new_fluid_settings();
  if (!m->settings) {
    if (error) *error = "cannot make the synthesizer's settings";
    return nullptr;
  }
  fluid_settings_setnum(m->settings, "synth.sample-rate", kAudioRate);
  // Louder than the synthesizer's cautious default (0.2), nearer the level of a wave file.
  fluid_settings_setnum(m->settings, "synth.gain", 0.8);
  fluid_settings_setstr(m->settings, "player.timing-source", "sample");
  fluid_settings_setint(m->settings, "synth.dynamic-sample-loading", 1);
  fluid_settings_setint(m->settings, "synth.cpu-cores", 1);
  m->synth = new_fluid_synth(m->settings);
  if (!m->synth) {
    if (error) *error = "cannot make the synthesizer";
    return nullptr;
  }
  const std::string font = MidiSoundFontPath();
  if (fluid_synth_sfload(m->synth, font.c_str(), 1) == FLUID_FAILED) {
    if (error) *error = "cannot load the sound font " + font;
    return nullptr;
  }
  return m.release();
}

std::shared_ptr<SampleGenerator> NewMidiGenerator(MidiSynth& synth, const std::string& midi_bytes, bool loop) {
  // An MThd header chunk takes 14 bytes: 4 for the name, 4 for the length, 6 of data. Checking
  // before the reset leaves the synthesizer undisturbed by bad input.
  if (midi_bytes.size() < 14 || midi_bytes.compare(0, 4, "MThd") != 0) return nullptr;
  fluid_synth_system_reset(synth.synth);
  fluid_player_t* player = new_fluid_player(synth.synth);
  if (!player) return nullptr;
  if (fluid_player_add_mem(player, midi_bytes.data(), midi_bytes.size()) != FLUID_OK) {
    delete_fluid_player(player);
    return nullptr;
  }
  // -1 repeats without end, 1 plays the song once.
  fluid_player_set_loop(player, loop ? -1 : 1);
  if (fluid_player_play(player) != FLUID_OK) {
    // No generator owns the player yet, so it is deleted by hand here; after success the
    // generator's destructor does it.
    delete_fluid_player(player);
    return nullptr;
  }
  return std::make_shared<MidiGenerator>(synth, player);
}
