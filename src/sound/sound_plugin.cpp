/*
 * Finds the game's sound plug-in, keeps its entry points in s.sound.plugin and offers sounds to
 * it. ProbeSoundPlugin must run first: it fills that state and initialises the module. From then
 * on the kind field tells whether a plug-in is in use and which sort it is. Sounds are offered as
 * a place in a host file, not as bytes.
 */
#include "sound/sound_plugin.h"

#include "app/dll_cache.h"
#include "app/engine_state.h"
#include "archive/resource_lookup.h"
#include "platform/audio_device.h"

namespace {

// Gives null for an entry that is not found, which Resolve tests for. The cast is unchecked, so F
// must match the module's real signature.
template <class F>
F Entry(EngineState& s, const std::string& dll, const char* name) {
  return reinterpret_cast<F>(DllCacheResolve(s.dlls, dll, name));
}

// May leave p partly filled when it returns false, so the caller passes a scratch object. Fade is
// required only of the all-music kind and is null for the other.
bool Resolve(EngineState& s, const std::string& dll, bool with_fade, SoundPlugin& p) {
  p.initialize = Entry<MorvSoundInitialize>(s, dll, "Initialize");
  p.finalize = Entry<MorvSoundFinalize>(s, dll, "Finalize");
  p.open = Entry<MorvSoundOpen>(s, dll, "Open");
  p.close = Entry<MorvSoundClose>(s, dll, "Close");
  p.play = Entry<MorvSoundPlay>(s, dll, "Play");
  p.play2 = Entry<MorvSoundPlay2>(s, dll, "Play2");
  p.is_playing = Entry<MorvSoundIsPlaying>(s, dll, "IsPlaying");
  p.volume = Entry<MorvSoundVolume>(s, dll, "Volume");
  p.fade = with_fade ? Entry<MorvSoundFade>(s, dll, "Fade") : nullptr;
  // A module without one of its entries is not used: every call the engine makes must land.
  return p.initialize && p.finalize && p.open && p.close && p.play && p.play2 && p.is_playing && p.volume &&
         (!with_fade || p.fade);
}

}  // namespace

void ProbeSoundPlugin(EngineState& s) {
  SoundPlugin& p = s.sound.plugin;
  p = SoundPlugin{};
  const struct {
    const char* dll;
    SoundPluginKind kind;
  } candidates[] = {{"dll\\mvogg2.dll", SoundPluginKind::AllMusic},
                    {"mvogg2.dll", SoundPluginKind::AllMusic},
                    {"mvogg.dll", SoundPluginKind::PerChannel}};
  // Tried in order, and the first module with all its entries wins; the rest are not looked at.
  for (const auto& c : candidates) {
    SoundPlugin found;
    if (!Resolve(s, c.dll, c.kind == SoundPluginKind::AllMusic, found)) continue;
    found.kind = c.kind;
    p = found;
    // Static, so the pointer stays valid after this function returns, should the module keep it.
    static const MorvSoundDevice device{sizeof(MorvSoundDevice), kAudioRate, kAudioChannels, 16};
    p.initialize(&device);
    return;
  }
}

void FinalizeSoundPlugin(EngineState& s) {
  SoundPlugin& p = s.sound.plugin;
  if (p.kind == SoundPluginKind::None) return;
  p.finalize();
  // Makes a second call do nothing. The entry pointers stay set, so callers must test the kind and
  // not a pointer.
  p.kind = SoundPluginKind::None;
}

bool HasSoundPlugin(const EngineState& s) { return s.sound.plugin.kind != SoundPluginKind::None; }
bool HasAllMusicPlugin(const EngineState& s) { return s.sound.plugin.kind == SoundPluginKind::AllMusic; }

// Attenuation 0 gives 0, 40 gives -1000 and 99 gives -2475; from 100 on the level jumps to -10000.
int32_t PluginLevel(int32_t attenuation) { return attenuation >= 100 ? -10000 : -25 * attenuation; }

// True only when the plug-in has opened the sound on that channel; false leaves the sound with the
// caller.
bool OfferSoundToPlugin(EngineState& s, int32_t channel, const std::string& name) {
  SoundPlugin& p = s.sound.plugin;
  if (p.kind == SoundPluginKind::None) return false;
  const ResourceLocation where = LocateResource(s, name);
  if (where.source == ResourceSource::None) return false;
  // Entries the plug-in cannot read in place (compressed ones) are not offered.
  if (where.source == ResourceSource::Mva && where.compression != 0) return false;
  const bool loose = where.source == ResourceSource::Loose;
  // A loose file is offered with offset and length 0; an archive entry with its position and
  // stored size inside the archive file.
  const int offset = loose ? 0 : static_cast<int>(where.position);
  const int length = loose ? 0 : static_cast<int>(where.stored_size);
  // The plug-in takes an int offset. An entry further in is refused here, before the narrowed
  // value above is used.
  if (!loose && where.position > INT32_MAX) return false;
  return p.open(channel, where.host_path.c_str(), offset, length) != 0;
}
