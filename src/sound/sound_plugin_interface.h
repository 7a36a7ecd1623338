/* The native interface of sound plug-ins: modules in the game folder named "dll\mvogg2.dll" or
   "mvogg2.dll" (the all-music kind, which takes over music and every sound channel) or
   "mvogg.dll" (the per-channel kind, which takes the sounds its Open accepts). Described for
   plug-in authors in docs/plugins.md. Plain C, so that a plug-in can be written in C. */
#ifndef MORVANE_SOUND_PLUGIN_INTERFACE_H
#define MORVANE_SOUND_PLUGIN_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* What Initialize receives: the engine's output format. The plug-in plays its sounds itself. */
typedef struct MorvSoundDevice {
  int32_t size;          /* sizeof(MorvSoundDevice) */
  int32_t sample_rate;   /* 44100 */
  int32_t channels;      /* 2 */
  int32_t bits;          /* 16 */
} MorvSoundDevice;

/* Levels are hundredths of a decibel: 0 full, -10000 silent. Channels are 0-199. */
typedef void (*MorvSoundInitialize)(const MorvSoundDevice* device);
typedef void (*MorvSoundFinalize)(void);
/* A loose file comes with offset and length 0; an archived one as the archive's path with the
   entry's first byte and size. Returns non-zero when the plug-in takes the sound. */
typedef int (*MorvSoundOpen)(int channel, const char* path, int offset, int length);
typedef void (*MorvSoundClose)(int channel);
typedef void (*MorvSoundPlay)(int channel, int loop);
/* Plays looping, each repeat resuming at loop_point seconds. */
typedef void (*MorvSoundPlay2)(int channel, double loop_point);
typedef int (*MorvSoundIsPlaying)(int channel);
typedef void (*MorvSoundVolume)(int channel, int level);
/* All-music kind only: fades from start_level to end_level over ms; with close set, closes the
   channel at the end. */
typedef void (*MorvSoundFade)(int channel, int start_level, int end_level, int ms, int close);

#ifdef __cplusplus
}
#endif

#endif
