"""Build the 48 sound clips of the phonetic chart: assets/clips/01.wav .. 48.wav.

Each clip is one sound as a teacher demonstrates it in class, spoken by espeak-ng's British
(Received Pronunciation) voice and then edited: vowels and continuants held, plosives given their
release and a weak schwa, every clip trimmed, faded, brought to one loudness and written as
22050 Hz 16-bit PCM (clip_format.py), the rate espeak-ng speaks at, so that the hiss above 5.5 kHz
is kept.

    /usr/bin/python3 -m tools.clips.make_clips                       # synthetic set
    /usr/bin/python3 -m tools.clips.make_clips --recordings DIR      # DIR/NN.wav where present

Run it from the repository root. The output is byte-identical from run to run.
"""

import argparse
import os
import stat
import struct
import subprocess
import sys

import numpy as np

from . import clipdsp as d
from . import fricatives
from . import vowels
from .clip_format import byte_rate, clip_format

RP = "en-gb-x-rp"   # the RP voice: open [æ], back [uː], closer [ɪ]
GB = "en"           # plain British English: its [ɛ] and [ʊ] glide cleanly into [ə]

LONG_VOWEL_MS = 760
SHORT_VOWEL_MS = 320
DIPHTHONG_MS = 700
FRICATIVE_MS = 620
NASAL_MS = 600
MIN_CLIP_MS = 450
MAX_CLIP_MS = 2200


# --------------------------------------------------------------------------------------------------
# Recipes. Each returns float samples at d.RATE, starting at the first sound.

def _from_onset(x, level_db=-50.0, lead_ms=2.0):
    start = d.first_above(x, level_db)
    return x[max(0, start - d.ms(lead_ms)):]


def _cut(x, end_ms, fade_ms):
    y = x[:d.ms(end_ms)]
    return d.fade(y, 0.0, fade_ms)


def _breath_after(x, index, length_ms, points):
    """x (a consonant and a schwa, from its first sound) cut where the voicing of the schwa
    starts, then continued by the same schwa whispered: the puff of an aspirated consonant,
    shaped in dB by `points` (ms from the cut) and as loud as the consonant where it starts."""
    v = d.voicing_onset(x)
    release = x[:v]
    schwa = x[v + d.ms(30):v + d.ms(130)]
    puff = d.whisper(schwa, d.ms(length_ms), seed=index)
    edge = release[-d.ms(10):]
    puff *= np.sqrt(np.mean(edge * edge) / (np.mean(puff[:d.ms(10)] ** 2) + 1e-20))
    puff = d.fade(d.envelope(puff, points), 5.0, 60.0)
    return d.crossfade(release, puff, 5)


def voiceless_plosive(ph, index):
    """p t k: the burst and its aspiration, then a weak whispered schwa dying away."""
    x = _from_onset(d.espeak(ph + "@", RP), -45.0)
    return _breath_after(x, index, 280, [(0, 0), (40, -3), (120, -12), (280, -30)])


def voiced_plosive(ph, index, vowel_ms):
    """b d g dʒ dr: the voiced release and a schwa kept weak and short (about 70 ms), so
    that the clip is the consonant and not a syllable. vowel_ms is where espeak-ng's schwa
    begins after the release."""
    x = _from_onset(d.espeak(ph + "@", RP))
    v = vowel_ms
    x = d.envelope(x, [(0, 0), (v + 15, 0), (v + 45, -8), (v + 75, -20)])
    return _cut(x, v + 95, 30)


def _held_hiss(x, a, b, n, seed, voiced):
    """n samples of the fricative in x[a:b], held. The hiss is re-assembled from random pieces
    of espeak-ng's noise so it never repeats audibly; the voicing of a voiced fricative (below
    900 Hz) is held period by period instead, so it keeps an even pitch."""
    if not voiced:
        return d.hold(x, a, b, n, seed=seed)
    low = d.spectral_filter(x, [(0, 0), (800, 0), (1000, -80)])
    return d.hold_periods(low, a, b, n) + d.hold(x - low, a, b, n, seed=seed)


def fricative(ph, index, voiced):
    """f θ s ʃ v ð z ʒ: the fricative held steady, with a soft start and end."""
    x = d.espeak(ph, RP)
    a, b = d.sounding_span(x)
    core = _held_hiss(x, a + d.ms(10), b - d.ms(20), d.ms(FRICATIVE_MS), index, voiced)
    return d.envelope(core, [(0, -12), (50, 0), (FRICATIVE_MS - 150, 0), (FRICATIVE_MS, -14)])


def breath(ph, index):
    """h: the schwa that follows it, whispered and held as a breath, fading out."""
    x = _from_onset(d.espeak(ph + "@", RP), -45.0)
    v = d.voicing_onset(x)
    core = d.whisper(x[v + d.ms(30):v + d.ms(150)], d.ms(420), seed=index)
    return d.envelope(core, [(0, -10), (40, 0), (200, -2), (420, -20)])


def nasal(ph, index, tolerance_db=2.0, initial=False):
    """m n ŋ l: the steady sound held, taken from the end of a syllable where it is longest;
    l from the start of one ("l@"), where English has its clear l (after a vowel it is dark)."""
    x = d.espeak(ph + "@" if initial else "@" + ph, RP)
    a, b = d.region_like(x, d.espeak(ph, RP), tolerance_db=tolerance_db)
    if initial:
        # At the start of an utterance the sound swells: even it out before holding it.
        x = d.level_out(x, a, b)
    core = d.hold_periods(x, a + d.ms(3), b - d.ms(12), d.ms(NASAL_MS))
    return d.envelope(core, [(0, -10), (40, 0), (NASAL_MS - 120, 0), (NASAL_MS, -14)])


def approximant(ph, index, hold_ms=260, steady=45.0):
    """r j w: the approximant held (its first `steady` ms slowed down to hold_ms), then gliding
    into a brief schwa at natural speed."""
    x = _from_onset(d.espeak(ph + "@", RP))
    total = len(x) * 1000.0 / d.RATE
    y = d.time_map(x, [(0, 0), (hold_ms, steady), (hold_ms + total - steady, total)])
    # The approximant is some 10 dB weaker than a vowel: keep the schwa under it.
    y = d.envelope(y, [(0, -6), (40, 0), (hold_ms, 0), (hold_ms + 60, -9), (hold_ms + 250, -16)])
    return _cut(y, hold_ms + 250, 80)


def affricate(ph, index):
    """tʃ tr: the affricate as a teacher says it, then a weak whispered schwa."""
    x = _from_onset(d.espeak(ph + "@", RP), -45.0)
    return _breath_after(x, index, 260, [(0, -4), (40, -9), (140, -20), (260, -32)])


def stop_fricative(ph, index, voiced):
    """ts dz: a clear release of t or d straight into a held s or z, as at the end of 'cats'
    and 'beds'. espeak-ng's own ts and dz hardly mark the stop, so the release is taken from
    the stop before a vowel; dz also starts with a short voiced closure, the murmur heard
    before the release of d."""
    stop, hiss = ph[0], ph[1]
    release = _from_onset(d.espeak(stop + "@", RP), -45.0, 0.5)
    release = d.fade(release[:d.ms(12 if voiced else 16)], 0.5, 4.0)
    x = d.espeak(hiss, RP)
    a, b = d.sounding_span(x)
    body = _held_hiss(x, a + d.ms(10), b - d.ms(20), d.ms(340), index, voiced)
    body = d.envelope(body, [(0, -4), (20, 0), (200, 0), (340, -14)])
    y = d.crossfade(release, body, 3)
    if voiced:
        murmur = d.spectral_filter(body[:d.ms(200)], [(0, 0), (350, 0), (500, -80)])
        murmur = d.fade(d.hold_periods(murmur, d.ms(20), d.ms(180), d.ms(45)), 6.0, 2.0)
        y = np.concatenate([murmur * 10 ** (-10 / 20.0), y])
    return y


def _moves(formants, centring):
    """The (from, to) frequency pairs for move_formants at each point t (0..1) of a clip.

    `formants` is ((F1, F2) as espeak-ng says it, (F1, F2) of the map's target) for a
    monophthong, or four such points for a diphthong: the start as said and its target, the
    end as said and its target, followed across the glide (the middle 60 % of a closing
    diphthong, 45-75 % of a centring one). The targets lie a little beyond the British values
    where a first try fell short of them: the envelope between a voice's harmonics is only
    sampled, so a move lands some way short of its map."""
    if formants is None:
        return None
    if len(formants) == 2:
        (s1, s2), (t1, t2) = formants
        return lambda t: [(s1, t1), (s2, t2)]
    a, b, c, e = formants
    lo, hi = (0.45, 0.75) if centring else (0.2, 0.8)

    def at(t):
        k = min(1.0, max(0.0, (t - lo) / (hi - lo)))
        return [(a[0] + k * (c[0] - a[0]), b[0] + k * (e[0] - b[0])),
                (a[1] + k * (c[1] - a[1]), b[1] + k * (e[1] - b[1]))]
    return at


def vowel(ph, index, length_ms, voice=RP, centring=False, formants=None):
    """A vowel or diphthong, stressed so that it carries the falling pitch of a word said on
    its own, and held to length_ms. The onset and the decay keep their natural speed and the
    middle is stretched evenly, so a closing diphthong glides across the whole clip. A centring
    diphthong instead holds its first quality for about half the clip, then glides into a
    schwa that is heard briefly before the decay. Where espeak-ng's vowel lies away from the
    British one, its first two formants are moved there (`formants`, see _moves)."""
    # A short vowel starts from espeak-ng's normal speed, a long one from its slowest.
    speed = 175 if length_ms <= SHORT_VOWEL_MS else 80
    x = d.trim(d.espeak("'" + ph, voice, speed=speed))
    total = len(x) * 1000.0 / d.RATE
    if centring:
        a, b = (t * 1000.0 / d.RATE for t in d.glide_span(x))
        middle = [(length_ms * 0.47, a), (length_ms * 0.72, b),
                  (length_ms * 0.9, min(b + 100.0, total - 70.0))]
    else:
        middle = [(length_ms - 60, total - 60)]
    y = d.time_map(x, [(0, 0), (30, 30)] + middle + [(length_ms, total)])
    moves = _moves(formants, centring)
    if moves is not None:
        y = d.move_formants(y, moves)
    if centring:
        # Let the schwa die away instead of swelling at the end.
        y = d.envelope(y, [(length_ms * 0.6, 0), (length_ms, -8)])
    return d.fade(y, 8.0, 50.0)


# Chart order: (index, symbol as printed on the chart, recipe, espeak-ng phoneme code and the
# recipe's other arguments).
PHONEMES = [
    (1, "p", voiceless_plosive, ("p",)),
    (2, "t", voiceless_plosive, ("t",)),
    (3, "k", voiceless_plosive, ("k",)),
    (4, "f", fricative, ("f", False)),
    (5, "θ", fricative, ("T", False)),
    (6, "s", fricative, ("s", False)),
    (7, "ʃ", fricative, ("S", False)),
    (8, "h", breath, ("h",)),
    (9, "tʃ", affricate, ("tS",)),
    (10, "ts", stop_fricative, ("ts", False)),
    (11, "tr", affricate, ("tr",)),
    (12, "b", voiced_plosive, ("b", 30)),
    (13, "d", voiced_plosive, ("d", 40)),
    (14, "g", voiced_plosive, ("g", 40)),
    (15, "v", fricative, ("v", True)),
    (16, "ð", fricative, ("D", True)),
    (17, "z", fricative, ("z", True)),
    (18, "ʒ", fricative, ("Z", True)),
    (19, "r", approximant, ("r",)),
    (20, "dʒ", voiced_plosive, ("dZ", 50)),
    (21, "dz", stop_fricative, ("dz", True)),
    (22, "dr", voiced_plosive, ("dr", 60)),
    (23, "j", approximant, ("j",)),
    (24, "w", approximant, ("w",)),
    (25, "m", nasal, ("m",)),
    (26, "n", nasal, ("n",)),
    (27, "ŋ", nasal, ("N",)),
    (28, "l", nasal, ("l", 1.5, True)),     # a wider match would reach into the schwa
    (29, "iː", vowel, ("i:", LONG_VOWEL_MS)),
    (30, "əː", vowel, ("3:", LONG_VOWEL_MS)),
    (31, "ɑː", vowel, ("A:", LONG_VOWEL_MS)),
    (32, "ɔː", vowel, ("O:", LONG_VOWEL_MS, RP, False, ((538, 864), (415, 828)))),
    (33, "uː", vowel, ("u:", LONG_VOWEL_MS, RP, False, ((337, 1123), (303, 1377)))),
    (34, "i", vowel, ("I", SHORT_VOWEL_MS, RP, False, ((378, 2023), (367, 1757)))),
    (35, "e", vowel, ("E", SHORT_VOWEL_MS, RP, False, ((580, 1815), (494, 1650)))),
    (36, "æ", vowel, ("a", SHORT_VOWEL_MS)),
    (37, "ə", vowel, ("@", SHORT_VOWEL_MS, RP, False, ((573, 1427), (500, 1500)))),
    (38, "ʌ", vowel, ("V", SHORT_VOWEL_MS)),
    (39, "ɔ", vowel, ("0", SHORT_VOWEL_MS, RP, False, ((637, 990), (558, 1047)))),
    (40, "u", vowel, ("U", SHORT_VOWEL_MS, RP, False, ((466, 1011), (379, 1173)))),
    (41, "ei", vowel, ("eI", DIPHTHONG_MS, RP, False,
                       ((521, 1889), (494, 1700), (394, 2074), (367, 1800)))),
    (42, "ai", vowel, ("aI", DIPHTHONG_MS, RP, False,
                       ((891, 1346), (760, 1420), (478, 1891), (430, 1850)))),
    (43, "ɔi", vowel, ("OI", DIPHTHONG_MS, RP, False,
                       ((582, 942), (470, 870), (388, 1833), (388, 1833)))),
    (44, "əu", vowel, ("oU", DIPHTHONG_MS, RP, False,
                       ((552, 1595), (540, 1560), (375, 1280), (370, 1150)))),
    (45, "au", vowel, ("aU", DIPHTHONG_MS, RP, False,
                       ((910, 1410), (700, 1290), (540, 960), (390, 1150)))),
    (46, "iə", vowel, ("i@", DIPHTHONG_MS, RP, True,
                       ((418, 2055), (400, 1950), (585, 1520), (500, 1500)))),
    (47, "ɛə", vowel, ("E@", DIPHTHONG_MS, GB, True,
                       ((649, 1757), (570, 1700), (563, 1528), (540, 1500)))),
    (48, "uə", vowel, ("U3", DIPHTHONG_MS, GB, True,
                       ((456, 921), (400, 1080), (536, 1435), (520, 1470)))),
]


def synthesise(index):
    _, _, recipe, args = PHONEMES[index - 1]
    return recipe(args[0], index, *args[1:])


# --------------------------------------------------------------------------------------------------
# Shared finishing: the same for synthetic clips and real recordings.

def trim_recording(x, rate=d.RATE):
    """Cut the silence around a real recording. The sounding part is what lies within 35 dB of
    the loudest 10 ms frame and at least 10 dB above the room noise, judged from the quieter of
    the recording's two ends."""
    db, hop = d.frame_db(x, rate, 10.0)
    if db.max() < -60.0:
        raise ValueError("recording is silent")
    edge = min(np.median(db[:3]), np.median(db[-3:]))
    thresh = max(-60.0, db.max() - 35.0, min(edge + 10.0, db.max() - 20.0))
    on = np.nonzero(db >= thresh)[0]
    a = max(0, on[0] * hop - d.ms(5, rate))
    b = min(len(x), on[-1] * hop + 2 * hop + d.ms(30, rate))
    y = x[a:b]
    longest = d.ms(MAX_CLIP_MS - 50, rate)
    if len(y) > longest:
        print("note: recording cut to %.2f s" % (longest / float(rate)), file=sys.stderr)
        y = d.fade(y[:longest], 0.0, 150.0, rate)
    return d.fade(y, 5.0, 30.0, rate)


def finish(x, index):
    """Clean, convert, normalise and wrap one clip; returns the bytes of its WAV file."""
    rate, bits = clip_format(index)
    x = d.highpass(x)
    x = x[max(0, d.first_above(x, -55.0) - d.ms(2)):]
    y = d.resample(x, d.RATE, rate)
    y = d.normalise(y, rate)
    y = d.fade(y, 2.0, 25.0, rate)
    shortest = d.ms(MIN_CLIP_MS, rate)
    if len(y) < shortest:
        y = np.concatenate([y, np.zeros(shortest - len(y))])
    y = y[:d.ms(MAX_CLIP_MS, rate)]
    return d.wav_bytes(d.quantise(y, bits), rate, bits)


# What a recording of one sound may be. Its header is read before anything is decoded: a rate
# that no recorder uses (a header claiming 8 Hz would make the rate conversion gigabytes long),
# more channels than a microphone setup has, or a length far beyond one sound with some silence
# around it is refused, with the file named. Of any file only the first MAX_RECORDING_S seconds
# are decoded (a header may not tell the length), the sound is cut out of them at the file's own
# rate, and only that cut is converted to 22050 Hz.
RECORDING_RATES = (8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000, 64000,
                   88200, 96000, 176400, 192000)
MAX_CHANNELS = 8
MAX_RECORDING_S = 20


class RecordingError(ValueError):
    """A recording that is not one: the message names the file and what is wrong."""


def open_recording(path):
    """A file descriptor of the recording at `path`, or None when there is no such file.

    Anything but a regular file (a folder, a FIFO, a device, a socket, a link to nothing) is
    refused rather than passed over for the synthetic clip. The file is opened without waiting
    (a FIFO would block a plain open) and checked on the descriptor, which is then what sox
    reads, so that the path cannot be swapped for something else in between."""
    try:
        fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOCTTY | os.O_CLOEXEC)
    except FileNotFoundError:
        if os.path.lexists(path):
            raise RecordingError("%s is a link to nothing, not a recording" % path) from None
        return None
    except OSError as e:
        raise RecordingError("%s cannot be read: %s" % (path, e.strerror)) from None
    mode = os.fstat(fd).st_mode
    if stat.S_ISREG(mode):
        return fd
    os.close(fd)
    kind = ("a folder" if stat.S_ISDIR(mode) else "a FIFO" if stat.S_ISFIFO(mode)
            else "a device" if stat.S_ISCHR(mode) or stat.S_ISBLK(mode)
            else "a socket" if stat.S_ISSOCK(mode) else "not a regular file")
    raise RecordingError("%s is %s, not a recording: give each clip as a sound file" % (path, kind))


def read_recording(path):
    """The sounding part of the recording at `path` as samples at d.RATE, or None when there is
    no such file (see RECORDING_RATES for what is refused)."""
    fd = open_recording(path)
    if fd is None:
        return None
    source = "/dev/fd/%d" % fd
    try:
        try:
            rate, channels, samples = d.wav_header(fd)
        except ValueError as e:
            raise RecordingError("%s cannot be read as a recording: %s" % (path, e)) from None
        if rate not in RECORDING_RATES:
            raise RecordingError("%s: its header gives a sample rate of %d Hz, not one that "
                                 "sound is recorded at (%s Hz are taken)"
                                 % (path, rate, ", ".join(str(r) for r in RECORDING_RATES)))
        if not 1 <= channels <= MAX_CHANNELS:
            raise RecordingError("%s: its header gives %d channels (1 to %d are taken)"
                                 % (path, channels, MAX_CHANNELS))
        if samples > MAX_RECORDING_S * rate:
            raise RecordingError("%s lasts %.1f s by its header; a recording of one sound may "
                                 "last %d s at most: cut it to the sound and a little silence "
                                 "around it" % (path, samples / float(rate), MAX_RECORDING_S))
        try:
            x = d.sox_decode(source, "wav", channels, MAX_RECORDING_S, (fd,))
        except subprocess.CalledProcessError as e:
            detail = e.stderr.decode("utf-8", "replace").strip().replace(source, path)
            raise RecordingError("%s cannot be decoded: %s" % (path, detail)) from None
    finally:
        os.close(fd)
    try:
        return d.resample(trim_recording(x, rate), rate, d.RATE)
    except ValueError as e:
        raise RecordingError("%s: %s" % (path, e)) from None


def build(index, recordings=None):
    """Bytes of clip `index`, from DIR/NN.wav when a recordings folder has one."""
    if recordings:
        x = read_recording(os.path.join(recordings, "%02d.wav" % index))
        if x is not None:
            return finish(x, index), "recording"
    return finish(synthesise(index), index), "synthetic"


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--recordings", metavar="DIR",
                    help="folder of real recordings NN.wav (any format sox reads) to use instead")
    ap.add_argument("--out", default=os.path.join("assets", "clips"),
                    help="output folder (default: assets/clips)")
    ap.add_argument("--only", type=int, action="append", metavar="N",
                    help="build only clip N (repeatable); for trying out a recipe")
    args = ap.parse_args(argv)
    if args.recordings and not os.path.isdir(args.recordings):
        ap.error("no such recordings folder: %s" % args.recordings)

    os.makedirs(args.out, exist_ok=True)
    for tool, have, want in (("espeak-ng", d.espeak_version(), d.ESPEAK_VERSION),
                             ("numpy", np.__version__, d.NUMPY_VERSION)):
        if have != want:
            print("make_clips: note: %s %s, not %s (Debian 12's, for /usr/bin/python3): the "
                  "clips will not match the committed ones" % (tool, have, want), file=sys.stderr)
    total = 0
    recorded = []
    for index in (args.only or range(1, 49)):
        try:
            data, source = build(index, args.recordings)
        except (subprocess.CalledProcessError, ValueError) as e:
            detail = getattr(e, "stderr", None) or str(e)
            if isinstance(detail, bytes):
                detail = detail.decode("utf-8", "replace").strip()
            sys.exit("make_clips: clip %02d: %s" % (index, detail))
        with open(os.path.join(args.out, "%02d.wav" % index), "wb") as f:
            f.write(data)
        total += len(data)
        if source == "recording":
            recorded.append(index)
        symbol = PHONEMES[index - 1][1]
        dur = struct.unpack_from("<I", data, 40)[0] / byte_rate(index)
        print("%02d %-3s %-9s %5.0f ms  %6d bytes" % (index, symbol, source, dur * 1000, len(data)))
    print("total %d bytes in %s" % (total, args.out))
    # Recordings are the speaker's own sounds: measured and reported, never refused.
    vowel_clips = [i for i in recorded if i in vowels.MONOPHTHONGS or i in vowels.DIPHTHONGS]
    if vowel_clips:
        vowels.main([args.out, "--report-only"] + ["--only=%d" % i for i in vowel_clips])
    hiss_clips = [i for i in recorded if i in fricatives.FRICATIVES]
    if hiss_clips:
        fricatives.main([args.out, "--report-only"] + ["--only=%d" % i for i in hiss_clips])


if __name__ == "__main__":
    main()
