/* A sound plug-in for the tests: it plays nothing and writes every call it gets, one a line, to
   the file "plugin.log" in the working folder (the game folder). Open takes a file whose name
   ends in ".plg" and refuses any other, so that the tests see both paths. */
#include <stdio.h>
#include <string.h>

#include "sound/sound_plugin_interface.h"

static int playing[200];

static void Log(const char* format, ...) __attribute__((format(printf, 1, 2)));

#include <stdarg.h>
static void Log(const char* format, ...) {
  FILE* f = fopen("plugin.log", "a");
  if (!f) return;
  va_list args;
  va_start(args, format);
  vfprintf(f, format, args);
  va_end(args);
  fputc('\n', f);
  fclose(f);
}

void Initialize(const MorvSoundDevice* device) {
  Log("Initialize %d %d %d", device ? device->sample_rate : 0, device ? device->channels : 0, device ? device->bits : 0);
}
void Finalize(void) { Log("Finalize"); }

int Open(int channel, const char* path, int offset, int length) {
  const size_t n = strlen(path);
  const int takes = n >= 4 && strcmp(path + n - 4, ".plg") == 0;
  const char* base = strrchr(path, '/');
  Log("Open %d %s %d %d -> %d", channel, base ? base + 1 : path, offset, length, takes);
  return takes;
}
void Close(int channel) {
  if (channel >= 0 && channel < 200) playing[channel] = 0;
  Log("Close %d", channel);
}
void Play(int channel, int loop) {
  if (channel >= 0 && channel < 200) playing[channel] = 1;
  Log("Play %d %d", channel, loop);
}
void Play2(int channel, double loop_point) {
  if (channel >= 0 && channel < 200) playing[channel] = 1;
  Log("Play2 %d %.2f", channel, loop_point);
}
/* A sound "plays" until it is asked about the second time. */
int IsPlaying(int channel) {
  if (channel < 0 || channel >= 200) return 0;
  const int now = playing[channel] == 1;
  if (playing[channel]) playing[channel]++;
  if (playing[channel] > 2) playing[channel] = 0;
  Log("IsPlaying %d -> %d", channel, now);
  return now;
}
void Volume(int channel, int level) { Log("Volume %d %d", channel, level); }
void Fade(int channel, int start_level, int end_level, int ms, int close) {
  Log("Fade %d %d %d %d %d", channel, start_level, end_level, ms, close);
}

/* As a sound converter (soundpressplgin): copies the source to the destination. */
int expand(const char* source_path, const char* dest_path) {
  const char* a = strrchr(source_path, '/');
  const char* b = strrchr(dest_path, '/');
  Log("expand %s %s", a ? a + 1 : source_path, b ? b + 1 : dest_path);
  FILE* in = fopen(source_path, "rb");
  if (!in) return 0;
  FILE* out = fopen(dest_path, "wb");
  if (!out) {
    fclose(in);
    return 0;
  }
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, in)) > 0) fwrite(buffer, 1, n, out);
  fclose(in);
  fclose(out);
  return 1;
}
