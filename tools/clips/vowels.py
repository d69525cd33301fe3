"""Measure the vowel qualities of the clips and hold them against measured British English.

    /usr/bin/python3 -m tools.clips.vowels [FOLDER] [--report-only] [--only=N ...]

For each vowel clip the first two formants are measured by linear prediction (LPC) over its
steady part and placed on the Bark scale. A monophthong must lie nearest to its own vowel among
the reference means below; a diphthong must start near its first target and end near its
second; the long vowels must last at least LONG_TO_SHORT times as long as the short ones. Exits
with 1, one line per drifting clip with its figures, unless --report-only (for real
recordings, which are reported, not judged).

Reference: D. Deterding (1997), "The formants of monophthong vowels in Standard Southern
British English pronunciation", Journal of the International Phonetic Association 27(1-2):
47-55, means of the five male speakers (Hz). That study has no schwa; ours is the mid-central
vowel of a uniform 17.5 cm tube, the textbook neutral vowel of an adult male (F1 = c/4L =
500 Hz, F2 = 3c/4L = 1500 Hz). Diphthong start and end targets follow the descriptions in
A. Cruttenden, "Gimson's Pronunciation of English" (8th ed., 2014) and J. C. Wells, "Accents
of English" (1982): each end point is the monophthong nearest to it.
"""

import os
import struct
import sys

import numpy as np

from . import clipdsp as d
from . import report

# Deterding (1997), male means, F1 and F2 in Hz; schwa as explained above.
REFERENCE = {
    "iː": (280, 2249),
    "ɪ": (367, 1757),
    "e": (494, 1650),
    "æ": (690, 1550),
    "ʌ": (644, 1259),
    "ɑː": (646, 1155),
    "ɒ": (558, 1047),
    "ɔː": (415, 828),
    "ʊ": (379, 1173),
    "uː": (303, 1377),
    "ɜː": (513, 1377),
    "ə": (500, 1500),
}

# Clip index -> reference vowel, for the twelve monophthongs (chart symbols in comments).
MONOPHTHONGS = {
    29: "iː", 30: "ɜː", 31: "ɑː", 32: "ɔː", 33: "uː",       # iː əː ɑː ɔː uː
    34: "ɪ", 35: "e", 36: "æ", 37: "ə", 38: "ʌ", 39: "ɒ", 40: "ʊ",   # i e æ ə ʌ ɔ u
}

# Clip index -> (first target, second target). Cruttenden: eɪ glides from e towards ɪ; aɪ
# starts at a front open [a], nearest æ; ɔɪ starts between ɔː and ɒ, nearest ɔː; əʊ starts
# mid-central; aʊ starts between front and back open, nearest ʌ; the centring diphthongs
# end at ə.
DIPHTHONGS = {
    41: ("e", "ɪ"), 42: ("æ", "ɪ"), 43: ("ɔː", "ɪ"), 44: ("ə", "ʊ"), 45: ("ʌ", "ʊ"),
    46: ("ɪ", "ə"), 47: ("e", "ə"), 48: ("ʊ", "ə"),
}

LONG = (29, 30, 31, 32, 33)
SHORT = (34, 35, 36, 37, 38, 39, 40)
LONG_TO_SHORT = 1.8
NEAR_BARK = 1.3          # how close a diphthong's start and end must come to their targets

ANALYSIS_RATE = 11025    # the formants are measured in the band up to 5.5 kHz
ORDER = 12               # 2 coefficients per formant (5-6 below 5.5 kHz) and 2 for the source
FRAME_MS = 25.0
HOP_MS = 5.0
DIPHTHONG_LEVEL_DB = 20.0


def bark(f):
    """Traunmüller (1990): critical-band rate of a frequency in Hz."""
    return 26.81 * f / (1960.0 + f) - 0.53


def bark_distance(a, b):
    return float(np.hypot(bark(a[0]) - bark(b[0]), bark(a[1]) - bark(b[1])))


def nearest(f1f2, table=REFERENCE):
    """Reference vowels by Bark distance from the measured (F1, F2), nearest first."""
    return sorted(table, key=lambda v: bark_distance(f1f2, table[v]))


# --------------------------------------------------------------------------------------------------
# Measuring

def formant_track(x, rate):
    """(time ms, F1, F2, level dB) for each frame with two formants below 3.5 kHz."""
    if rate != ANALYSIS_RATE:
        x = d.resample(x, rate, ANALYSIS_RATE)
    rate = ANALYSIS_RATE
    x = np.concatenate([x[:1], x[1:] - 0.97 * x[:-1]])       # pre-emphasis, +6 dB/octave
    n, hop = d.ms(FRAME_MS, rate), d.ms(HOP_MS, rate)
    window = np.hamming(n)
    track = []
    for start in range(0, len(x) - n, hop):
        frame = x[start:start + n] * window
        level = 10.0 * np.log10(np.mean(frame * frame) + 1e-20)
        a, _ = d.lpc(frame, ORDER)
        roots = np.roots(a)
        roots = roots[roots.imag > 0]
        freq = np.angle(roots) * rate / (2 * np.pi)
        bw = -np.log(np.abs(roots)) * rate / np.pi
        keep = np.sort(freq[(freq > 150.0) & (freq < 3500.0) & (bw < 500.0)])
        if len(keep) >= 2:
            track.append((start * 1000.0 / rate, keep[0], keep[1], level))
    return track


def _steady(track, lo, hi, level_db=12.0):
    """Median F1, F2 over the part lo..hi (fractions) of the loud frames of a track."""
    top = max(t[3] for t in track)
    loud = [t for t in track if t[3] >= top - level_db]
    if len(loud) < 3:
        return None
    part = loud[int(len(loud) * lo):max(int(len(loud) * lo) + 1, int(len(loud) * hi))]
    return (float(np.median([t[1] for t in part])), float(np.median([t[2] for t in part])))


def sounding_ms(x, rate, rel_db=25.0):
    """How long the clip sounds: from the first to the last 10 ms frame within rel_db of
    its loudest."""
    db, hop = d.frame_db(x, rate, 10.0)
    on = np.nonzero(db >= db.max() - rel_db)[0]
    return (on[-1] - on[0] + 2) * hop * 1000.0 / rate


def measure(x, rate, index):
    """The figures of one vowel clip: {'f1f2': ...} for a monophthong (the middle half of its
    frames within 12 dB of the loudest), {'start': ..., 'end': ...} for a diphthong (the
    first and the last sixth or so of its frames within 20 dB: a diphthong's second part is
    quieter), plus 'ms'."""
    track = formant_track(x, rate)
    out = {"ms": sounding_ms(x, rate)}
    if not track:
        return out
    if index in MONOPHTHONGS:
        out["f1f2"] = _steady(track, 0.25, 0.75)
    else:
        out["start"] = _steady(track, 0.05, 0.2, DIPHTHONG_LEVEL_DB)
        out["end"] = _steady(track, 0.8, 0.95, DIPHTHONG_LEVEL_DB)
    return out


def read_clip(path):
    """Samples and rate of a clip written by make_clips (bare RIFF/WAVE, 8 or 16 bit)."""
    with open(path, "rb") as f:
        return read_clip_bytes(f.read())


def read_clip_bytes(raw):
    rate = struct.unpack_from("<I", raw, 24)[0]
    bits = struct.unpack_from("<H", raw, 34)[0]
    size = struct.unpack_from("<I", raw, 40)[0]
    data = raw[44:44 + size]
    if bits == 8:
        return (np.frombuffer(data, np.uint8).astype(np.float64) - 128.0) / 128.0, rate
    return np.frombuffer(data[:len(data) // 2 * 2], "<i2").astype(np.float64) / 32768.0, rate


# --------------------------------------------------------------------------------------------------
# Judging

def _hz(f):
    return "F1 %4.0f F2 %4.0f" % f if f else "no formants"


def judge(figures):
    """Problems (strings naming the clip and its figures) for {index: measure(...)}."""
    problems = []
    for index, vowel in MONOPHTHONGS.items():
        if index not in figures:
            continue
        f = figures[index].get("f1f2")
        order = nearest(f) if f else []
        if not order or order[0] != vowel:
            problems.append("%02d.wav [%s]: %s lies nearest to [%s] (%.2f Bark), not to its own "
                            "vowel (%.2f Bark)" % (
                                index, vowel, _hz(f), order[0] if order else "?",
                                bark_distance(f, REFERENCE[order[0]]) if f else 0,
                                bark_distance(f, REFERENCE[vowel]) if f else 0))
    for index, (first, second) in DIPHTHONGS.items():
        if index not in figures:
            continue
        s, e = figures[index].get("start"), figures[index].get("end")
        for what, f, target in (("starts", s, first), ("ends", e, second)):
            dist = bark_distance(f, REFERENCE[target]) if f else None
            if dist is None or dist > NEAR_BARK:
                problems.append("%02d.wav [%s-%s]: %s at %s, %s Bark from [%s] (at most %.1f)" % (
                    index, first, second, what, _hz(f),
                    "%.2f" % dist if dist is not None else "?", target, NEAR_BARK))
        if s and e and bark_distance(e, REFERENCE[second]) >= bark_distance(s, REFERENCE[second]):
            problems.append("%02d.wav [%s-%s]: does not glide towards [%s] (%s to %s)" % (
                index, first, second, second, _hz(s), _hz(e)))
    longs = [figures[i]["ms"] for i in LONG if i in figures]
    shorts = [figures[i]["ms"] for i in SHORT if i in figures]
    if longs and shorts and min(longs) < LONG_TO_SHORT * max(shorts):
        problems.append("long vowels last %.0f ms at least, short ones up to %.0f ms: less than "
                        "%.1f times" % (min(longs), max(shorts), LONG_TO_SHORT))
    return problems


def measure_folder(folder, only=None):
    figures = {}
    for index in only or list(MONOPHTHONGS) + list(DIPHTHONGS):
        path = os.path.join(folder, "%02d.wav" % index)
        if os.path.isfile(path):
            x, rate = read_clip(path)
            figures[index] = measure(x, rate, index)
    return figures


def table(figures):
    """The figures as lines of text: measured against the reference, per clip."""
    lines = []
    for index in sorted(figures):
        f = figures[index]
        if index in MONOPHTHONGS:
            v = MONOPHTHONGS[index]
            m = f.get("f1f2")
            lines.append("%02d [%s] %4.0f ms  %s  ref %s  %.2f Bark, nearest [%s]" % (
                index, v, f["ms"], _hz(m), _hz(REFERENCE[v]),
                bark_distance(m, REFERENCE[v]) if m else -1, nearest(m)[0] if m else "?"))
        else:
            a, b = DIPHTHONGS[index]
            lines.append("%02d [%s-%s] %4.0f ms  start %s (%.2f from [%s])  end %s (%.2f from [%s])"
                         % (index, a, b, f["ms"], _hz(f.get("start")),
                            bark_distance(f["start"], REFERENCE[a]) if f.get("start") else -1, a,
                            _hz(f.get("end")),
                            bark_distance(f["end"], REFERENCE[b]) if f.get("end") else -1, b))
    return lines


def main(argv=None):
    return report.main(argv, "vowels", measure_folder, table, judge, "DRIFT", "the vowels",
                       "vowel clips", ", all where they belong")


if __name__ == "__main__":
    sys.exit(main())
