#!/usr/bin/env bash
# Sound in a real window: the audio device pulls the mix on its own thread (SDL's driver; the
# dummy one where there is no sound server) while the service thread and the timer's
# housekeeping run, and --audio-out keeps what the device was given: the looping tone for as long
# as the script waited, then the one-shot chime mixed over it.
source "$(dirname "$0")/xvfb_common.sh"
start_display "$0" "$@"
engine="$1"
# A machine without a sound server still has SDL's dummy driver, which pulls in real time.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

mkdir -p "$work/game"
python3 - "$work/game" <<'PY'
import math, struct, sys, wave
def write(name, seconds, hz):
    with wave.open(f"{sys.argv[1]}/{name}", "wb") as w:
        w.setnchannels(1); w.setsampwidth(2); w.setframerate(22050)
        w.writeframes(b"".join(struct.pack("<h", int(6000 * math.sin(2 * math.pi * hz * i / 22050)))
                               for i in range(int(22050 * seconds))))
write("tone.wav", 0.25, 440)
write("chime.wav", 0.1, 880)
PY
printf '*define\ngame\n*start\nbg #204060,1\ndwaveloop 1,"tone.wav"\n!w1200\ndwave 2,"chime.wav"\n!w300\nend\n' >"$work/game/0.txt"
"$engine" --audio-out "$work/out.wav" "$work/game" 2>"$work/engine.log" &
engine_pid=$!
wait_exit 20
[ "$status" -eq 0 ] || fail "the engine ended with status $status"
python3 - "$work/out.wav" <<'PY' || fail "the sound output is not what was played"
import struct, sys, wave
w = wave.open(sys.argv[1])
assert (w.getnchannels(), w.getsampwidth(), w.getframerate()) == (2, 2, 44100), "format"
n = w.getnframes()
s = struct.unpack("<%dh" % (2 * n), w.readframes(n))
sounding = [i for i in range(0, 2 * n, 2) if s[i] != 0]
assert sounding, "silent"
length = (sounding[-1] - sounding[0]) / 2 / 44100
# The tone from its start to the end of the chime: about 1.5 s of the script's waits.
assert 1.3 < length < 2.5, "sounding for %.2f s" % length
peak = max(abs(x) for x in s)
assert peak > 7000, "the chime did not add to the tone (peak %d)" % peak
PY
echo "ok"
