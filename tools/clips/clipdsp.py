"""Signal helpers for the phoneme clips.

Everything works on mono float64 arrays in the range -1..1. Synthesis runs at RATE (22050 Hz), the
rate espeak-ng speaks at; the clips are converted to their file format only at the very end.
No function here uses a random source without an explicit seed, so the clips come out the same on
every run.
"""

import math
import os
import struct
import subprocess

import numpy as np

RATE = 22050


# --------------------------------------------------------------------------------------------------
# Sources

def tool_env():
    """The whole environment the outside programs see. espeak-ng takes its data from
    $ESPEAK_DATA_PATH or ~/espeak-ng-data before its installed data, and sox takes options from
    $SOX_OPTS; a fixed environment keeps those, the locale and the user's files out of the clips."""
    return {"PATH": "/usr/bin:/bin", "LC_ALL": "C", "LANG": "C", "HOME": "/nonexistent"}


# The versions the committed clips were made with (Debian 12's packages).
ESPEAK_VERSION = "1.51"
NUMPY_VERSION = "1.24.2"


def espeak_version():
    out = subprocess.run(["espeak-ng", "--version"], capture_output=True, check=True,
                         env=tool_env()).stdout.decode("utf-8", "replace")
    words = out.split()
    after = [i + 1 for i, w in enumerate(words) if w.endswith("speech:") and i + 1 < len(words)]
    return words[after[0]] if after else out.strip()


def espeak(phonemes, voice="en-gb-x-rp", speed=175, pitch=50):
    """Speak espeak-ng phoneme mnemonics (the text inside [[ ]]) and return the samples at RATE.

    No voice variant is used: espeak-ng's whispered voice draws its noise from a state that
    differs from run to run, so a whisper is made here instead (see `whisper`)."""
    cmd = ["espeak-ng", "-v", voice, "-s", str(speed), "-p", str(pitch), "--stdout",
           "[[" + phonemes + "]]"]
    out = subprocess.run(cmd, capture_output=True, check=True, env=tool_env()).stdout
    if out[:4] != b"RIFF" or out[8:12] != b"WAVE":
        raise RuntimeError("espeak-ng did not produce a WAV stream for %r" % phonemes)
    rate = struct.unpack_from("<I", out, 24)[0]
    if rate != RATE:
        raise RuntimeError("espeak-ng speaks at %d Hz, expected %d" % (rate, RATE))
    pos = out.find(b"data", 12)
    pcm = out[pos + 8:]
    pcm = pcm[:len(pcm) // 2 * 2]
    return np.frombuffer(pcm, dtype="<i2").astype(np.float64) / 32768.0


def wav_header(fd, most_chunks=64):
    """(sample rate, channels, frames) as the header of the RIFF/WAVE file open on `fd` says
    them, read without decoding: the chunks are walked from the start up to "data", skipping
    over the others by their sizes. frames is the data chunk's length over the block size (for
    a compressed encoding, its number of blocks). ValueError when the file is no RIFF/WAVE
    file or its header is broken."""
    def read(offset, n):
        data = os.pread(fd, n, offset)
        if len(data) < n:
            raise ValueError("its header ends early, at byte %d" % (offset + len(data)))
        return data
    head = read(0, 12)
    if head[:4] != b"RIFF" or head[8:12] != b"WAVE":
        raise ValueError("it is not a RIFF/WAVE file (it starts with %r)" % head[:12])
    offset, fmt = 12, None
    for _ in range(most_chunks):
        name, size = struct.unpack("<4sI", read(offset, 8))
        if name == b"fmt ":
            if size < 16:
                raise ValueError("its fmt chunk is %d bytes, not at least 16" % size)
            fmt = struct.unpack("<HHIIHH", read(offset + 8, 16))
        elif name == b"data":
            if fmt is None:
                raise ValueError("its data chunk comes before its fmt chunk")
            _, channels, rate, _, align, _ = fmt
            return rate, channels, size // max(1, align)
        offset += 8 + size + (size & 1)
    raise ValueError("no data chunk among its first %d chunks" % most_chunks)


def sox_decode(source, filetype, channels, seconds, pass_fds=()):
    """At most the first `seconds` of an audio file, decoded by sox, as mono float at the file's
    own rate. sox only decodes and cuts; the channels are averaged here, and the rate is
    converted by `resample`, so that sox's own resampler (which differs with the libraries it
    finds) never touches the samples."""
    cmd = ["sox", "-V1", "-D", "-t", filetype, source, "-t", "f32", "-e", "floating-point",
           "-b", "32", "-", "trim", "0", "%.6f" % seconds]
    out = subprocess.run(cmd, capture_output=True, check=True, env=tool_env(),
                         pass_fds=pass_fds).stdout
    x = np.frombuffer(out[:len(out) // (4 * channels) * 4 * channels], dtype="<f4")
    return x.astype(np.float64).reshape(-1, channels).mean(axis=1)


def _bessel_i0(z):
    """Modified Bessel function I0 by its power series: only products and sums, so it gives
    the same bits on every machine."""
    z = np.asarray(z, dtype=np.float64)
    term = np.ones_like(z)
    total = np.ones_like(z)
    q = (z * 0.5) ** 2
    for k in range(1, 60):
        term = term * q / float(k * k)
        total = total + term
    return total


def _taps(offsets, cutoff, half_width, beta=9.0):
    """Kaiser-windowed sinc low-pass taps at the given offsets (in input samples)."""
    u = offsets * cutoff
    with np.errstate(invalid="ignore", divide="ignore"):
        sinc = np.where(u == 0.0, 1.0, np.sin(np.pi * u) / (np.pi * u))
    r = np.clip(offsets / half_width, -1.0, 1.0)
    window = _bessel_i0(beta * np.sqrt(1.0 - r * r)) / _bessel_i0(np.array(beta))
    return cutoff * sinc * window


def resample(x, rate_in, rate_out, zeros=40, rolloff=0.93):
    """Sample-rate conversion by a rational factor with a windowed-sinc polyphase filter,
    linear phase, about 90 dB of stop-band rejection, pass band to `rolloff` of the lower
    Nyquist frequency. Plain numpy sums, no linear-algebra library: the result is the same
    whatever BLAS or audio libraries the machine has."""
    if rate_in == rate_out:
        return np.array(x, dtype=np.float64)
    g = math.gcd(int(rate_in), int(rate_out))
    up, down = int(rate_out) // g, int(rate_in) // g
    cutoff = min(1.0, up / float(down)) * rolloff      # relative to the input Nyquist
    half = int(math.ceil(zeros / cutoff))              # taps either side, in input samples
    x = np.asarray(x, dtype=np.float64)
    count = (len(x) * up + down - 1) // down
    padded = np.concatenate([np.zeros(half + 1), x, np.zeros(half + 2)])
    y = np.zeros(count)
    n = np.arange(count)
    for phase in range(up):
        sel = n[(n * down) % up == phase]
        if len(sel) == 0:
            continue
        base = (sel * down) // up                      # input sample at or before each output
        frac = phase / float(up)
        k = np.arange(-half, half + 2)
        h = _taps(frac - k, cutoff, half + 1.0)
        h = h / h.sum()
        acc = np.zeros(len(sel))
        for j in range(len(k)):                        # fixed order of the sums
            acc = acc + h[j] * padded[base + k[j] + half + 1]
        y[sel] = acc
    return y


# --------------------------------------------------------------------------------------------------
# Measuring

def ms(t, rate=RATE):
    """Milliseconds to a whole number of samples."""
    return int(round(t * rate / 1000.0))


def frame_db(x, rate=RATE, frame_ms=20.0):
    """Level in dBFS of consecutive frames with 50 % overlap, and the hop in samples."""
    n = max(ms(frame_ms, rate), 2)
    hop = n // 2
    if len(x) < n:
        x = np.concatenate([x, np.zeros(n - len(x))])
    count = 1 + (len(x) - n) // hop
    idx = np.arange(n)[None, :] + hop * np.arange(count)[:, None]
    power = np.mean(x[idx] ** 2, axis=1)
    return 10.0 * np.log10(power + 1e-20), hop


def gated_rms_db(x, rate=RATE, gate_db=30.0):
    """RMS level of the sounding part: the 20 ms frames within gate_db of the loudest frame."""
    db, _ = frame_db(x, rate)
    keep = db >= db.max() - gate_db
    power = np.mean(10.0 ** (db[keep] / 10.0))
    return 10.0 * np.log10(power + 1e-20)


def sounding_span(x, rate=RATE, floor_db=-50.0, rel_db=40.0):
    """First and last sample of the part that is louder than both an absolute floor and
    rel_db below the loudest frame."""
    db, hop = frame_db(x, rate, 10.0)
    thresh = max(floor_db, db.max() - rel_db)
    on = np.nonzero(db >= thresh)[0]
    if len(on) == 0:
        return 0, 0
    return int(on[0] * hop), int(min(len(x), on[-1] * hop + 2 * hop))


def first_above(x, level_db, rate=RATE, start=0):
    """First sample index (on a 1 ms grid) from which a 5 ms window is louder than level_db."""
    n = ms(5, rate)
    step = ms(1, rate)
    for i in range(start, len(x) - n, step):
        seg = x[i:i + n]
        if 10.0 * np.log10(np.mean(seg * seg) + 1e-20) >= level_db:
            return i
    return len(x)


def sliding_dot(region, template):
    """For every position of template inside region, the sum of their products (numpy's
    correlate in "valid" mode), summed by numpy itself rather than by a BLAS library, whose
    summation order differs from one library to another."""
    windows = np.lib.stride_tricks.sliding_window_view(region, len(template))
    return (windows * template[None, :]).sum(axis=1)


def autocorrelation(x):
    """Autocorrelation at lags 0..len(x)-1, through numpy's own FFT."""
    n = 1 << int(np.ceil(np.log2(2 * len(x))))
    spectrum = np.fft.rfft(x, n)
    return np.fft.irfft(spectrum.real ** 2 + spectrum.imag ** 2, n)[:len(x)]


def pitch_period(x, rate=RATE, fmin=60.0, fmax=300.0):
    """Strongest autocorrelation period (in samples) of a voiced stretch."""
    x = x - x.mean()
    ac = autocorrelation(x)
    lo, hi = int(rate / fmax), int(rate / fmin)
    return lo + int(np.argmax(ac[lo:hi]))


def _lags(frame, order):
    n = len(frame)
    return np.array([float((frame[:n - k] * frame[k:]).sum()) for k in range(order + 1)])


def levinson(r, order):
    """Prediction coefficients a (a[0] = 1) for the autocorrelation r[0..order] by the
    Levinson-Durbin recursion, and the remaining prediction error power."""
    a = np.zeros(order + 1)
    a[0] = 1.0
    err = r[0] * (1.0 + 1e-9) + 1e-30                  # keeps silent frames solvable
    for i in range(1, order + 1):
        acc = r[i]
        for j in range(1, i):
            acc += a[j] * r[i - j]
        k = -acc / err
        a[1:i] = a[1:i] + k * a[i - 1:0:-1]
        a[i] = k
        err *= 1.0 - k * k
    return a, err


def lpc(frame, order):
    """Linear prediction of a windowed frame by the autocorrelation method."""
    return levinson(_lags(frame, order), order)


# --------------------------------------------------------------------------------------------------
# Finding parts of a sound

def _frame_spectra(x, rate=RATE, frame_ms=20.0):
    n = ms(frame_ms, rate)
    hop = n // 2
    if len(x) < n:
        x = np.concatenate([x, np.zeros(n - len(x))])
    count = 1 + (len(x) - n) // hop
    idx = np.arange(n)[None, :] + hop * np.arange(count)[:, None]
    frames = x[idx] * np.hanning(n)[None, :]
    mag = np.abs(np.fft.rfft(frames, axis=1))
    # Smooth across frequency so that single harmonics do not dominate the comparison.
    bands = np.array_split(np.arange(mag.shape[1]), 24)
    banded = np.stack([mag[:, b].mean(axis=1) for b in bands], axis=1)
    return 20.0 * np.log10(banded + 1e-9), hop


def region_like(x, ref, rate=RATE, tolerance_db=3.0):
    """The longest run of x whose spectrum matches that of ref (a bare rendering of the same
    sound), as (start, end) samples: used to find a consonant inside a carrier."""
    bands_db, hop = _frame_spectra(x, rate)
    ref_bands, _ = _frame_spectra(ref[slice(*sounding_span(ref, rate))], rate)
    target = ref_bands.mean(axis=0)
    level = bands_db.max(axis=1)
    dist = np.sqrt(np.mean((bands_db - bands_db.mean(axis=1, keepdims=True)
                            - (target - target.mean())) ** 2, axis=1))
    dist[level < level.max() - 40.0] = np.inf
    good = dist <= dist.min() + tolerance_db
    best, run_start, best_span = 0, None, (0, 0)
    for i, g in enumerate(list(good) + [False]):
        if g and run_start is None:
            run_start = i
        if not g and run_start is not None:
            if i - run_start > best:
                best, best_span = i - run_start, (run_start, i)
            run_start = None
    return best_span[0] * hop, best_span[1] * hop + hop


def _envelopes(x, rate=RATE, frame_ms=30.0, lo=200.0, hi=3500.0, lifter=24):
    """Level-free spectral envelopes (cepstrally smoothed, 200-3500 Hz) of 10 ms-spaced frames."""
    n = ms(frame_ms, rate)
    hop = ms(10, rate)
    count = max(1, 1 + (len(x) - n) // hop)
    idx = np.arange(n)[None, :] + hop * np.arange(count)[:, None]
    frames = x[np.minimum(idx, len(x) - 1)] * np.hanning(n)[None, :]
    logmag = np.log(np.abs(np.fft.rfft(frames, 1024, axis=1)) + 1e-9)
    cep = np.fft.irfft(logmag, axis=1)
    cep[:, lifter:cep.shape[1] - lifter + 1] = 0.0
    env = np.fft.rfft(cep, axis=1).real
    f = np.fft.rfftfreq(1024, 1.0 / rate)
    band = (f >= lo) & (f <= hi)
    env = env[:, band]
    return env - env.mean(axis=1, keepdims=True), hop


def periodicity(x, rate=RATE, frame_ms=30.0, hop_ms=5.0, fmin=70.0, fmax=300.0):
    """Per frame: (start sample, strength of the strongest pitch period 0..1, level dB)."""
    n, hop = ms(frame_ms, rate), ms(hop_ms, rate)
    window = np.hanning(n)
    bias = autocorrelation(window)                     # what the window alone contributes
    lo, hi = int(rate / fmax), int(rate / fmin)
    out = []
    for start in range(0, max(1, len(x) - n), hop):
        frame = x[start:start + n] * window
        ac = autocorrelation(frame)
        if ac[0] <= 1e-12:
            out.append((start, 0.0, -200.0))
            continue
        norm = ac[lo:hi] / ac[0] * (bias[0] / bias[lo:hi])
        level = 10.0 * np.log10(float((frame * frame).mean()) / float((window * window).mean())
                                + 1e-20)
        out.append((start, float(norm.max()), level))
    return out


def voicing_onset(x, rate=RATE, strength=0.6, within_db=15.0):
    """Where the vowel after a consonant starts: the first frame that is periodic and
    within `within_db` of the loudest frame."""
    frames = periodicity(x, rate)
    top = max(f[2] for f in frames)
    for start, p, level in frames:
        if p >= strength and level >= top - within_db:
            return start
    raise ValueError("no voiced vowel found")


def glide_span(x, rate=RATE, begin=0.15, end=0.85):
    """Where a diphthong moves from its first quality to its second: the times (samples) at which
    its spectral envelope has gone `begin` and `end` of the way from the start to the end."""
    env, hop = _envelopes(x, rate)
    first = env[min(len(env) - 1, 4)]
    last = env[max(0, len(env) - 7)]
    direction = last - first
    progress = ((env - first) * direction[None, :]).sum(axis=1) / max(
        float((direction * direction).sum()), 1e-12)
    a = int(np.argmax(progress >= begin))
    b = int(np.argmax(progress >= end))
    return a * hop, max(a + 1, b) * hop


# --------------------------------------------------------------------------------------------------
# Editing

def trim(x, rate=RATE, floor_db=-50.0, rel_db=40.0):
    a, b = sounding_span(x, rate, floor_db, rel_db)
    return x[a:b].copy()


def fade(x, in_ms=4.0, out_ms=30.0, rate=RATE):
    """Raised-cosine fade in and out so that the clip starts and ends at rest."""
    y = x.copy()
    n_in, n_out = min(ms(in_ms, rate), len(y)), min(ms(out_ms, rate), len(y))
    if n_in:
        y[:n_in] *= 0.5 - 0.5 * np.cos(np.pi * (np.arange(n_in) + 0.5) / n_in)
    if n_out:
        y[len(y) - n_out:] *= 0.5 + 0.5 * np.cos(np.pi * (np.arange(n_out) + 0.5) / n_out)
    return y


def envelope(x, points, rate=RATE):
    """Multiply by a piecewise-linear gain given as (time ms, gain dB) points; the gain is held
    before the first and after the last point."""
    t = np.arange(len(x)) * 1000.0 / rate
    pt = np.array([p[0] for p in points], dtype=float)
    pg = np.array([p[1] for p in points], dtype=float)
    return x * 10.0 ** (np.interp(t, pt, pg) / 20.0)


def level_out(x, start, end, rate=RATE, frame_ms=20.0):
    """x with the stretch start..end brought to one level (that of its loudest 20 ms frame);
    the gain follows the frames' levels smoothly, so the waveform keeps its shape."""
    y = x.copy()
    seg = x[start:end]
    db, hop = frame_db(seg, rate, frame_ms)
    centres = np.arange(len(db)) * hop + hop
    gain_db = np.interp(np.arange(len(seg)), centres, db.max() - db)
    y[start:end] = seg * 10.0 ** (np.minimum(gain_db, 30.0) / 20.0)
    return y


def crossfade(a, b, overlap_ms, rate=RATE):
    """Join two pieces with an equal-gain raised-cosine overlap."""
    n = min(ms(overlap_ms, rate), len(a), len(b))
    if n == 0:
        return np.concatenate([a, b])
    w = 0.5 - 0.5 * np.cos(np.pi * (np.arange(n) + 0.5) / n)
    mid = a[len(a) - n:] * (1.0 - w) + b[:n] * w
    return np.concatenate([a[:len(a) - n], mid, b[n:]])


def spectral_filter(x, gains, rate=RATE):
    """Zero-phase filter given as (frequency Hz, gain dB) points, interpolated linearly in dB."""
    n = 1 << int(np.ceil(np.log2(len(x) + rate // 10)))
    spectrum = np.fft.rfft(x, n)
    f = np.fft.rfftfreq(n, 1.0 / rate)
    gf = np.array([g[0] for g in gains], dtype=float)
    gd = np.array([g[1] for g in gains], dtype=float)
    spectrum *= 10.0 ** (np.interp(f, gf, gd) / 20.0)
    return np.fft.irfft(spectrum, n)[:len(x)]


def highpass(x, rate=RATE, corner=70.0):
    """Remove rumble and any DC offset below the voice."""
    return spectral_filter(x, [(0.0, -80.0), (corner * 0.5, -30.0), (corner, 0.0)], rate)


def _periodic_hann(n):
    return 0.5 - 0.5 * np.cos(2.0 * np.pi * np.arange(n) / n)


def overlap_grains(x, centres, win=512, search=0, power=False):
    """Overlap-add windowed grains of x, one per output hop of win/2, taken around the given input
    centres.

    With search > 0 each grain may move by up to that many samples so that it lines up with the
    natural continuation of the grain before it (waveform-similarity overlap-add); this keeps a
    voice periodic while its time axis is stretched. With power=True the grains are taken as
    unrelated (noise) and the window is chosen so that their powers, not amplitudes, add to one.
    """
    hop = win // 2
    w = _periodic_hann(win)
    if power:
        w = np.sqrt(w)
    pad = win + search + 1
    xp = np.concatenate([np.zeros(pad), x, np.zeros(pad)])
    out = np.zeros(hop * (len(centres) + 1))
    prev = None
    for k, c in enumerate(centres):
        start = int(round(c)) - hop + pad
        start = min(max(start, search), len(xp) - win - search - 1)
        if prev is not None and search > 0:
            target = xp[prev + hop:prev + hop + win] * w
            region = xp[start - search:start + search + win]
            corr = sliding_dot(region, target)
            energy = sliding_dot(region * region, np.ones(win))
            score = corr / np.sqrt(energy + 1e-12)
            start = start - search + int(np.argmax(score))
        out[k * hop:k * hop + win] += w * xp[start:start + win]
        prev = start
    return out


def time_map(x, points, rate=RATE, win=512, search=None):
    """Re-time x along a piecewise-linear map of (output ms, input ms) points, keeping the pitch.

    The points must rise in both coordinates; the output lasts until the last output time."""
    if search is None:
        search = win // 4
    hop = win // 2
    po = np.array([p[0] for p in points], dtype=float) * rate / 1000.0
    pi = np.array([p[1] for p in points], dtype=float) * rate / 1000.0
    count = int(np.ceil(po[-1] / hop))
    centres = np.interp(np.arange(count) * hop + hop, po, pi)
    y = overlap_grains(x, centres, win, search)
    return y[hop:hop + int(po[-1])]


def whisper(x, length, seed, rate=RATE, order=20):
    """`length` samples of the whispered version of the voiced sound in x: seeded white noise
    through the vocal-tract filter that linear prediction finds in x (its frames' spectra
    averaged), at the level of x. This is the breath of an aspirated stop or of h."""
    n = ms(30, rate)
    hop = n // 2
    window = np.hanning(n)
    pre = np.concatenate([x[:1], x[1:] - 0.9 * x[:-1]])
    frames = [pre[s:s + n] * window for s in range(0, max(1, len(pre) - n + 1), hop)]
    r = np.zeros(order + 1)
    for f in frames:
        r = r + _lags(f, order)
    a, _ = levinson(r, order)                          # the frames' average spectrum
    a = a * 0.985 ** np.arange(order + 1)              # a whisper's formants are broader
    size = 1 << int(np.ceil(np.log2(length + 1)))
    shape = 1.0 / np.abs(np.fft.rfft(a, size))
    noise = np.random.default_rng(seed).standard_normal(size)
    y = np.fft.irfft(np.fft.rfft(noise) * shape, size)[:length]
    return y * np.sqrt(np.mean(x * x) / (np.mean(y * y) + 1e-20))


def move_formants(x, moves, rate=RATE, order=24, win=512, limit_db=30.0):
    """Move the formants of a vowel without touching its pitch or timing.

    `moves(t)` gives, for the frame at t (0..1 through x), a list of (from Hz, to Hz) pairs
    in rising order. Each frame's spectral envelope (linear prediction) is warped along the
    piecewise-linear frequency map through those pairs (0 Hz and everything above 3.8 kHz
    stay put), and the frame's spectrum is multiplied by the ratio of the warped envelope to
    the old one, limited to +-limit_db. Overlap-add with root-Hann windows at a quarter
    window's hop; FFTs and sums only."""
    hop = win // 4
    w = np.sqrt(_periodic_hann(win))
    analysis = np.hamming(win)
    pad = win
    xp = np.concatenate([np.zeros(pad), x, np.zeros(pad + win)])
    y = np.zeros(len(xp))
    norm = np.zeros(len(xp))
    f = np.fft.rfftfreq(win, 1.0 / rate)
    fixed = min(3800.0, rate * 0.45)
    for start in range(0, len(xp) - win, hop):
        t = min(1.0, max(0.0, (start + win / 2 - pad) / float(max(1, len(x)))))
        pairs = moves(t)
        src = [0.0] + [p[0] for p in pairs] + [fixed, rate / 2.0]
        dst = [0.0] + [p[1] for p in pairs] + [fixed, rate / 2.0]
        frame = xp[start:start + win]
        pre = np.concatenate([frame[:1], frame[1:] - 0.97 * frame[:-1]]) * analysis
        a, _ = lpc(pre, order)
        env = 1.0 / np.abs(np.fft.rfft(a, win))
        # The new envelope at frequency f is the old one where the map sends f back to.
        back = np.interp(f, dst, src)
        ratio = np.interp(back, f, env) / env
        ratio = np.clip(ratio, 10 ** (-limit_db / 20.0), 10 ** (limit_db / 20.0))
        spec = np.fft.rfft(frame * w) * ratio
        y[start:start + win] += np.fft.irfft(spec, win) * w
        norm[start:start + win] += w * w
    y = y / np.maximum(norm, 1e-9)
    return y[pad:pad + len(x)]


def hold(x, start, end, length, seed, win=512):
    """Make `length` samples of steady noise (a hiss or a breath) out of the stretch
    x[start:end] by overlap-adding grains from seeded random places in it, with windows that
    keep the power constant, so that the result does not repeat audibly."""
    rng = np.random.default_rng(seed)
    hop = win // 2
    count = int(np.ceil(length / hop)) + 2
    lo, hi = start + hop, max(start + hop + 1, end - hop)
    centres = rng.uniform(lo, hi, count)
    y = overlap_grains(x, centres, win, search=0, power=True)
    return y[hop:hop + length]


def pitch_marks(x, start, end, rate=RATE):
    """One mark per pitch period of x[start:end], each at the same phase of its period: the
    first at the strongest peak, each next one where the period before it repeats best."""
    seg = x[start:end]
    period = pitch_period(seg, rate)
    half = period // 2
    slack = max(1, period // 8)
    first = start + half + int(np.argmax(np.abs(x[start + half:start + half + period])))
    marks = [first]
    while marks[-1] + period + slack + half < end:
        m = marks[-1]
        template = x[m - half:m + half]
        guess = m + period
        region = x[guess - slack - half:guess + slack + half]
        corr = sliding_dot(region, template)
        marks.append(guess - slack + int(np.argmax(corr)))
    return marks


def hold_periods(x, start, end, length, rate=RATE):
    """Lengthen a steady voiced stretch by pitch-synchronous overlap-add: two-period grains
    around each pitch mark are laid down at the stretch's median period, walking forwards and
    backwards through it, so that the sound keeps an even pitch and never jumps."""
    marks = pitch_marks(x, start, end, rate)
    step = int(np.median(np.diff(marks)))
    if len(marks) < 3:
        raise ValueError("stretch too short to hold: %d pitch periods" % len(marks))
    inner = list(range(1, len(marks) - 1))
    order = inner + inner[-2:0:-1] if len(inner) > 1 else inner
    out = np.zeros(length + 4 * (marks[-1] - marks[0]))
    t, k = 0, 0
    while t < length + (marks[-1] - marks[0]):
        i = order[k % len(order)]
        left, right = marks[i] - marks[i - 1], marks[i + 1] - marks[i]
        grain = np.concatenate([
            x[marks[i - 1]:marks[i]] * (0.5 - 0.5 * np.cos(np.pi * np.arange(left) / left)),
            x[marks[i]:marks[i + 1]] * (0.5 + 0.5 * np.cos(np.pi * np.arange(right) / right))])
        lo = t - left
        if lo >= 0:
            out[lo:lo + len(grain)] += grain
        else:
            out[:lo + len(grain)] += grain[-lo:]
        t += step
        k += 1
    return out[:length]


# --------------------------------------------------------------------------------------------------
# Loudness

def limit(x, ceiling, rate=RATE, look_ms=2.0):
    """Soft peak limiter: a gain that never lets |x| exceed ceiling, spread over a few ms so it
    does not distort."""
    need = np.minimum(1.0, ceiling / np.maximum(np.abs(x), 1e-12))
    half = max(1, ms(look_ms, rate))
    padded = np.concatenate([np.ones(half), need, np.ones(half)])
    idx = np.arange(2 * half + 1)[None, :] + np.arange(len(x))[:, None]
    spread = padded[idx].min(axis=1)
    kernel = _periodic_hann(2 * half + 2)[1:]
    kernel /= kernel.sum()
    padded = np.concatenate([np.ones(half), spread, np.ones(half)])
    gain = sliding_dot(padded, kernel[::-1].copy())
    y = x * np.minimum(gain, spread)
    return np.clip(y, -ceiling, ceiling)


def normalise(x, rate=RATE, target_db=-18.0, ceiling_db=-1.2):
    """Bring the sounding part to target_db RMS, limiting the peaks under ceiling_db."""
    ceiling = 10.0 ** (ceiling_db / 20.0)
    y = x
    for _ in range(4):
        y = y * 10.0 ** ((target_db - gated_rms_db(y, rate)) / 20.0)
        if np.max(np.abs(y)) > ceiling:
            y = limit(y, ceiling, rate)
    return y


# --------------------------------------------------------------------------------------------------
# Files

def quantise(x, bits):
    """Float to PCM bytes without dither: 8-bit unsigned (rest = 0x80) or 16-bit signed LE."""
    if bits == 8:
        q = np.clip(np.round(x * 128.0) + 128.0, 0, 255).astype(np.uint8)
        return q.tobytes()
    q = np.clip(np.round(x * 32768.0), -32768, 32767).astype("<i2")
    return q.tobytes()


def wav_bytes(data, rate, bits):
    """A minimal RIFF/WAVE file: a 16-byte PCM "fmt " chunk and the "data" chunk, nothing else."""
    block = bits // 8
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate * block, block, bits)
    pad = b"\x00" if len(data) % 2 else b""
    body = (b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt
            + b"data" + struct.pack("<I", len(data)) + data + pad)
    return b"RIFF" + struct.pack("<I", len(body)) + body

