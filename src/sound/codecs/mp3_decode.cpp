/*
 * Decodes a complete MP3 held in memory with libmpg123. All bytes are fed at once, the decoded
 * 16-bit samples are gathered until the input runs out, and the result is converted to the mixer's
 * format in one go.
 */
#include "sound/codecs/sound_codec_parts.h"

#include <mpg123.h>

#include <cstring>

#include "sound/codecs/mix_format_converter.h"

bool DecodeMp3Bytes(const std::string& bytes, std::vector<int16_t>& out) {
  int err = 0;
  mpg123_handle* mh = mpg123_new("generic", &err);
  if (!mh) return false;
  mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Clears the accepted formats so that the loop below admits only signed 16-bit output, at any
  // supported rate; the copy into int16_t depends on that.
  mpg123_format_none(mh);
  const long* rates = nullptr;
  size_t rate_count = 0;
  mpg123_rates(&rates, &rate_count);
  for (size_t i = 0; i < rate_count; ++i) mpg123_format(mh, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  bool ok = mpg123_open_feed(mh) == MPG123_OK &&
            mpg123_feed(mh, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()) == MPG123_OK;
  std::vector<int16_t> s16;
  long rate = 0;
  int channels = 0, encoding = 0;
  std::vector<unsigned char> buffer(65536);
  while (ok) {
    size_t done = 0;
    const int r = mpg123_read(mh, buffer.data(), buffer.size(), &done);
    if (r == MPG123_NEW_FORMAT) {
      long new_rate = 0;
      int new_channels = 0;
      mpg123_getformat(mh, &new_rate, &new_channels, &encoding);
      // A stream that changes its format halfway is cut there.
      if (channels != 0 && (new_rate != rate || new_channels != channels)) break;
      rate = new_rate;
      channels = new_channels;
    }
    if (done >= 2) {
      const size_t old = s16.size();
      s16.resize(old + done / 2);
      std::memcpy(s16.data() + old, buffer.data(), (done / 2) * 2);
    }
    // Nothing more will be fed, so a request for more input means the end of the sound.
    if (r == MPG123_NEED_MORE || r == MPG123_DONE) break;
    // Any other error ends decoding but keeps the samples gathered so far.
    if (r != MPG123_OK && r != MPG123_NEW_FORMAT) break;
  }
  mpg123_delete(mh);
  if (!ok || channels < 1 || channels > 2 || rate <= 0 || s16.empty()) return false;
  return ConvertAnyS16ToMixFormat(s16.data(), static_cast<int64_t>(s16.size()) / channels, channels,
                                  static_cast<int32_t>(rate), out);
}

