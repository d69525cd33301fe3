"""Measure the hiss of the fricative clips: how much of it lies above 5.5 kHz, and where it lies.

    /usr/bin/python3 -m tools.clips.fricatives [FOLDER] [--report-only] [--only=N ...]

What tells θ from s and f, and s from ʃ, is largely the noise above 5 kHz: the very contrasts
Chinese learners confuse. So for each fricative clip (f θ s ʃ v ð z ʒ, and ts dz, which end in a
held s and z) the hiss is measured: the power spectrum of the sounding part above 1 kHz (the
voicing of v ð z ʒ lies below it), summed over 1024-sample Hann frames at half overlap. Two
figures are held against what the sounds are:

* the share of the hiss above 5.5 kHz must be at least MIN_HIGH_SHARE (a clip stored at
  11025 Hz, or made from a source that lost the band, has none);
* the hiss of s and z must lie higher than that of ʃ and ʒ: their spectral means (the power-
  weighted mean frequency of the hiss) at least MIN_SIBILANT_GAP_HZ apart. The alveolar
  sibilants have by far the highest spectral mean of the English fricatives, the palato-alveolar
  ones the lowest (A. Jongman, R. Wayland and S. Wong (2000), "Acoustic characteristics of
  English fricatives", JASA 108: 1252-1263).

Exits with 1, one line per fault naming the clip and its figures, unless --report-only (for real
recordings, which are reported, not judged). The share of the whole sound above 5.5 kHz is
printed as well.
"""

import os
import sys

import numpy as np

from . import clipdsp as d
from . import report
from . import vowels

# Clip index -> symbol.
FRICATIVES = {4: "f", 5: "θ", 6: "s", 7: "ʃ", 10: "ts",
              15: "v", 16: "ð", 17: "z", 18: "ʒ", 21: "dz"}
SIBILANT_PAIRS = ((6, 7), (17, 18))      # (s, ʃ), (z, ʒ)

HIGH_HZ = 5500.0
HISS_FROM_HZ = 1000.0
MIN_HIGH_SHARE = 0.10
MIN_SIBILANT_GAP_HZ = 1000.0
FRAME = 1024


def spectrum(x, rate):
    """Frequencies and summed power spectrum of the sounding part of x."""
    a, b = d.sounding_span(x, rate)
    seg = x[a:b]
    if len(seg) < FRAME:
        seg = np.concatenate([seg, np.zeros(FRAME - len(seg))])
    hop = FRAME // 2
    count = 1 + (len(seg) - FRAME) // hop
    idx = np.arange(FRAME)[None, :] + hop * np.arange(count)[:, None]
    frames = seg[idx] * np.hanning(FRAME)[None, :]
    power = (np.abs(np.fft.rfft(frames, axis=1)) ** 2).sum(axis=0)
    return np.fft.rfftfreq(FRAME, 1.0 / rate), power


def measure(x, rate):
    """{'high': share of the hiss above 5.5 kHz, 'mean': spectral mean of the hiss in Hz,
    'whole': share of the whole sound above 5.5 kHz}."""
    f, p = spectrum(x, rate)
    hiss = f >= HISS_FROM_HZ
    total, hiss_total = float(p.sum()), float(p[hiss].sum())
    if hiss_total <= 0.0:
        return {"high": 0.0, "mean": 0.0, "whole": 0.0}
    above = float(p[f > HIGH_HZ].sum())
    return {"high": above / hiss_total,
            "mean": float((p[hiss] * f[hiss]).sum()) / hiss_total,
            "whole": above / total}


def judge(figures):
    """Problems (strings naming the clip and its figures) for {index: measure(...)}."""
    problems = []
    for index in sorted(figures):
        high = figures[index]["high"]
        if high < MIN_HIGH_SHARE:
            problems.append("%02d.wav [%s]: %.1f %% of the hiss lies above 5.5 kHz, at least "
                            "%.0f %% expected" % (index, FRICATIVES[index], 100.0 * high,
                                                 100.0 * MIN_HIGH_SHARE))
    for alveolar, palatal in SIBILANT_PAIRS:
        if alveolar in figures and palatal in figures:
            a, b = figures[alveolar]["mean"], figures[palatal]["mean"]
            if a - b < MIN_SIBILANT_GAP_HZ:
                problems.append("%02d.wav [%s]: its hiss (mean %.0f Hz) lies less than %.0f Hz "
                                "above that of %02d.wav [%s] (mean %.0f Hz)"
                                % (alveolar, FRICATIVES[alveolar], a, MIN_SIBILANT_GAP_HZ,
                                   palatal, FRICATIVES[palatal], b))
    return problems


def measure_folder(folder, only=None):
    figures = {}
    for index in only or sorted(FRICATIVES):
        path = os.path.join(folder, "%02d.wav" % index)
        if index in FRICATIVES and os.path.isfile(path):
            x, rate = vowels.read_clip(path)
            figures[index] = measure(x, rate)
    return figures


def table(figures):
    """The figures as lines of text, per clip."""
    return ["%02d [%s] hiss above 5.5 kHz %4.1f %%, mean %4.0f Hz; whole sound above 5.5 kHz "
            "%4.1f %%" % (index, FRICATIVES[index], 100.0 * f["high"], f["mean"],
                          100.0 * f["whole"])
            for index, f in sorted(figures.items())]


def main(argv=None):
    return report.main(argv, "fricatives", measure_folder, table, judge, "FAULT", "the hiss",
                       "fricative clips", ", all keep their hiss")


if __name__ == "__main__":
    sys.exit(main())
