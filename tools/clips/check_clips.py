"""Check the 48 phoneme clips in assets/clips/ byte by byte before they are compiled in.

    /usr/bin/python3 -m tools.clips.check_clips [FOLDER]

Every NN.wav (01..48) must be a bare RIFF/WAVE file: "RIFF", its size, "WAVE", a 16-byte PCM
"fmt " chunk, the "data" chunk (plus the pad byte when its length is odd) and nothing else, in
the format clip_format.py gives for that symbol. The sound itself must last 0.4-2.2 s, start
almost at once, begin and end at rest, be neither silent nor clipped, and sit at the common
loudness. Exits with 1 and one line per problem when anything is wrong.
"""

import math
import os
import struct
import sys

from .clip_format import clip_format

MIN_SECONDS, MAX_SECONDS = 0.4, 2.2
# The program carries the clips: with them and the pictures it must stay within its 3 MB.
MAX_TOTAL_BYTES = 1536 * 1024
PEAK_LIMIT_DB = -1.0          # highest allowed sample, dBFS
LOUDNESS_DB = (-20.0, -16.0)  # window for the RMS of the sounding part, dBFS
MAX_LEAD_MS = 30.0            # silence allowed before the sound starts
EDGE_LIMIT = 2.0 / 128.0      # first and last sample must be this close to rest


def _db(power):
    return 10.0 * math.log10(power) if power > 0 else -200.0


def sound_problems(data, rate, bits):
    """Problems with the audio itself, given the bytes of the data chunk."""
    if bits == 8:
        codes = list(data)
        x = [(c - 128) / 128.0 for c in codes]
        lowest, highest = 0, 255
    else:
        codes = list(struct.unpack("<%dh" % (len(data) // 2), data[:len(data) // 2 * 2]))
        x = [c / 32768.0 for c in codes]
        lowest, highest = -32768, 32767
    problems = []
    if not x:
        return ["no samples"]
    frame = rate // 50          # 20 ms frames, half overlapping
    hop = frame // 2
    levels = []
    for start in range(0, max(1, len(x) - frame + 1), hop):
        seg = x[start:start + frame]
        levels.append(_db(sum(v * v for v in seg) / len(seg)))
    loudest = max(levels)
    if loudest < -40.0:
        return ["silent: loudest 20 ms frame is %.1f dBFS" % loudest]
    sounding = [lv for lv in levels if lv >= loudest - 30.0]
    rms = _db(sum(10.0 ** (lv / 10.0) for lv in sounding) / len(sounding))
    if not LOUDNESS_DB[0] <= rms <= LOUDNESS_DB[1]:
        problems.append("loudness %.1f dBFS RMS is outside %.0f..%.0f"
                        % (rms, LOUDNESS_DB[0], LOUDNESS_DB[1]))
    audible_ms = sum(1 for lv in levels if lv >= -40.0) * hop * 1000.0 / rate
    if audible_ms < 100.0:
        problems.append("only %.0f ms above -40 dBFS" % audible_ms)

    if lowest in codes or highest in codes:
        problems.append("clipped: samples at full scale")
    peak = max(abs(v) for v in x)
    peak_db = _db(peak * peak)
    if peak_db >= PEAK_LIMIT_DB:
        problems.append("peak %.2f dBFS is not under %.1f dBFS" % (peak_db, PEAK_LIMIT_DB))

    onset = next(i for i, lv in enumerate(levels) if lv >= loudest - 30.0) * hop
    if onset * 1000.0 / rate > MAX_LEAD_MS:
        problems.append("%.0f ms of silence before the sound" % (onset * 1000.0 / rate))
    if abs(x[0]) > EDGE_LIMIT or abs(x[-1]) > EDGE_LIMIT:
        problems.append("does not start and end at rest (first %.3f, last %.3f): it would click"
                        % (x[0], x[-1]))
    return problems


def check_bytes(raw, index):
    """All problems of one clip file's bytes, as readable strings (empty when it is good)."""
    if len(raw) < 44:
        return ["only %d bytes, shorter than a WAV header" % len(raw)]
    problems = []
    if raw[0:4] != b"RIFF":
        problems.append("does not start with RIFF")
    if raw[8:12] != b"WAVE":
        problems.append("form type is %r, not WAVE" % raw[8:12])
    riff_size = struct.unpack_from("<I", raw, 4)[0]
    if riff_size + 8 != len(raw):
        problems.append("RIFF size %d does not match the file length %d (expected %d)"
                        % (riff_size, len(raw), len(raw) - 8))
    if raw[12:16] != b"fmt ":
        problems.append("first chunk is %r, not 'fmt '" % raw[12:16])
        return problems
    fmt_size = struct.unpack_from("<I", raw, 16)[0]
    if fmt_size != 16:
        problems.append("fmt chunk is %d bytes, not 16" % fmt_size)
        return problems
    tag, channels, rate, byte_rate, align, bits = struct.unpack_from("<HHIIHH", raw, 20)
    want_rate, want_bits = clip_format(index)
    want = (1, 1, want_rate, want_rate * want_bits // 8, want_bits // 8, want_bits)
    names = ("format tag", "channels", "sample rate", "byte rate", "block align",
             "bits per sample")
    for name, got, exp in zip(names, (tag, channels, rate, byte_rate, align, bits), want):
        if got != exp:
            problems.append("%s is %d, expected %d" % (name, got, exp))
    if raw[36:40] != b"data":
        problems.append("second chunk is %r, not 'data'" % raw[36:40])
        return problems
    size = struct.unpack_from("<I", raw, 40)[0]
    padded = size + (size & 1)
    rest = len(raw) - 44 - padded
    what = "data chunk of %d bytes%s" % (size, " and its pad byte" if size & 1 else "")
    if rest < 0:
        problems.append("file ends %d byte(s) before the end of the %s" % (-rest, what))
        return problems
    if rest > 0:
        problems.append("%s is followed by %d bytes of other content" % (what, rest))
        return problems
    if size & 1 and raw[-1] != 0:
        problems.append("pad byte after the odd data chunk is %d, not 0" % raw[-1])
    if align and size % align:
        problems.append("data chunk of %d bytes is not a whole number of %d-byte samples"
                        % (size, align))
    if problems:
        return problems
    seconds = size / float(byte_rate)
    if not MIN_SECONDS <= seconds <= MAX_SECONDS:
        problems.append("lasts %.3f s, outside %.1f..%.1f s" % (seconds, MIN_SECONDS, MAX_SECONDS))
    problems += sound_problems(raw[44:44 + size], rate, bits)
    return problems


def check_folder(folder):
    if not os.path.isdir(folder):
        return ["%s: no such folder" % folder]
    problems = []
    expected = {"%02d.wav" % i for i in range(1, 49)}
    present = set(os.listdir(folder))
    for name in sorted(present - expected):
        problems.append("%s: unexpected file in the clip folder" % name)
    total = 0
    for index in range(1, 49):
        name = "%02d.wav" % index
        if name not in present:
            problems.append("%s: missing" % name)
            continue
        with open(os.path.join(folder, name), "rb") as f:
            raw = f.read()
        total += len(raw)
        problems += ["%s: %s" % (name, p) for p in check_bytes(raw, index)]
    if total > MAX_TOTAL_BYTES:
        problems.append("the clips take %d bytes, more than %d" % (total, MAX_TOTAL_BYTES))
    return problems


def main(argv=None):
    argv = sys.argv[1:] if argv is None else argv
    folder = argv[0] if argv else os.path.join("assets", "clips")
    problems = check_folder(folder)
    if problems:
        for p in problems:
            print("check_clips: " + p, file=sys.stderr)
        print("check_clips: %d problem(s) in %s" % (len(problems), folder), file=sys.stderr)
        return 1
    print("check_clips: 48 clips in %s are good" % folder)
    return 0


if __name__ == "__main__":
    sys.exit(main())
