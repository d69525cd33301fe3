"""Sound for the end-to-end tests of both programs: a private PulseAudio server whose null sink
takes what the program plays, a gapless recording of that sink's monitor, the clips as the mixer
plays them (read in the format each clip's own WAVE header gives, mixed to 48 kHz mono to the last
bit), and two ways to find them in a recording:

- find_onsets() and heard_clips(): where a clip starts, from short pieces of it spread over its
  audible part (robust where clips follow each other closely or overlap a little);
- clip_starts(), sound_onsets() and clips_after_silence(): a clip's first 40 ms, and sounds that
  begin after a silence, each compared whole with every clip;
- mixed_clip() and heard_whole(): a clip exactly as the mixer makes it, and whether a recording
  holds it whole, sample for sample (no stall, no gap, no click, not cut short).
"""

import collections
import os
import signal
import subprocess
import threading
import time
import wave

import numpy as np

from .chart import ASSETS
from .waiting import stop_process, wait_until

# The rate of the sink, of every recording, and of the mixer's output.
RATE = 48000


# ---------------------------------------------------------------------------------------------
# The server and the recording.

def pulseaudio_args(socket, sink, sink_options=""):
    """The command of a private PulseAudio server on `socket` (anonymous access, no shared memory,
    no idle exit) with one null sink at 48 kHz."""
    return ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
            "-L", ("module-null-sink sink_name=%s rate=%d %s" % (sink, RATE, sink_options)).strip(),
            "-L", "module-native-protocol-unix socket=%s auth-anonymous=1" % socket]


def pulseaudio_ready(env, sink):
    """Whether the server in `env` answers and has the sink."""
    result = subprocess.run(["pactl", "info"], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                            text=True)
    return result.returncode == 0 and sink in result.stdout


def keepalive_args(sink, latency_msec):
    """A stream of zeros (from standard input) that keeps the sink running, so that a recording of
    its monitor has no gaps; a short latency keeps the sink rendering in small blocks."""
    return ["pacat", "--playback", "-d", sink, "--format=s16le", "--rate=%d" % RATE, "--channels=1",
            "--latency-msec=%d" % latency_msec]


class Recorder:
    """Records a sink's monitor (parec) from its start on, as 48 kHz mono samples, gaplessly. Its
    sample count is a clock: sample n was played at sample_time(n) (time.monotonic() seconds),
    placed by the least delayed arrival of any block."""

    def __init__(self, env, device, latency_msec, stderr=subprocess.DEVNULL):
        self.process = subprocess.Popen(
            ["parec", "--latency-msec=%d" % latency_msec, "-d", device, "--rate=%d" % RATE, "--channels=1",
             "--format=s16le", "--raw"], env=env, stdout=subprocess.PIPE, stderr=stderr)
        self.data = bytearray()
        self.offset = None
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        fd = self.process.stdout.fileno()
        while True:
            chunk = os.read(fd, 4096)
            if not chunk:
                return
            now = time.monotonic()
            with self.lock:
                self.data += chunk
                start = now - (len(self.data) // 2) / RATE
                if self.offset is None or start < self.offset:
                    self.offset = start

    def position(self):
        """The number of samples recorded so far: a mark to look for sound after."""
        with self.lock:
            return len(self.data) // 2

    def samples(self):
        """Everything recorded so far (int16)."""
        with self.lock:
            data = bytes(self.data[:len(self.data) // 2 * 2])
        return np.frombuffer(data, dtype="<i2")

    def since(self, mark):
        """What was recorded after the mark (float64)."""
        with self.lock:
            data = bytes(self.data[mark * 2:len(self.data) // 2 * 2])
        return np.frombuffer(data, dtype="<i2").astype(np.float64)

    def sample_time(self, index):
        with self.lock:
            return self.offset + index / RATE

    def wait_for(self, seconds_after_now):
        """Waits until the recording holds what was played up to `seconds_after_now` from now."""
        wanted = time.monotonic() + seconds_after_now
        wait_until(lambda: self.offset is not None and self.sample_time(self.position()) >= wanted,
                   seconds_after_now + 10, "the recording to catch up")

    def wait_for_onsets(self, index, count=1, timeout=10.0, start=0, among=None):
        """Waits until clip `index` has started `count` times (after sample `start`); returns the
        onsets found. `among`: the clips that may sound meanwhile, when some of them share a
        sound with this one (then each onset goes to the clip that matches best)."""
        def found():
            samples = self.samples()
            if among is None:
                onsets = find_onsets(samples, index)
            else:
                onsets = [p for p, i in heard_clips(samples, sorted(set(among) | {index})) if i == index]
            onsets = [o for o in onsets if o >= start]
            return onsets if len(onsets) >= count else None
        return wait_until(found, timeout=timeout, interval=0.25, what="clip %d to be heard" % index)

    def stop(self):
        stop_process(self.process, signal.SIGINT)
        self.thread.join(timeout=5)
        self.process.stdout.close()


def write_recording(path, samples):
    """Writes samples of a recording (as Recorder gives them) as a WAV file at RATE, 16-bit mono."""
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(np.clip(np.round(samples), -32768, 32767).astype("<i2").tobytes())


# ---------------------------------------------------------------------------------------------
# The clips.

class ClipFormat(collections.namedtuple("ClipFormat", "rate width channels")):
    """A clip's format as its WAVE header gives it: samples a second, bytes a sample, channels."""

    __slots__ = ()


def read_wave(path):
    """A WAVE file's format and its sample frames as the mixer reads them: each frame's channels
    averaged (the integer mean, as the mixer takes it), on the 16-bit scale, as int64. The format
    comes from the file's own header; a format that the program does not play (anything but PCM
    of one or two channels of 8-bit unsigned or 16-bit signed samples) is refused, rather than
    read wrongly."""
    with wave.open(path) as w:  # the wave module reads PCM only: a compressed clip fails here
        clip = ClipFormat(w.getframerate(), w.getsampwidth(), w.getnchannels())
        frames = w.readframes(w.getnframes())
    if clip.width not in (1, 2) or clip.channels not in (1, 2) or not 1000 <= clip.rate <= 192000:
        raise ValueError("%s: %d Hz, %d-bit, %d channels is no format the program plays" % (
            path, clip.rate, 8 * clip.width, clip.channels))
    if clip.width == 1:
        samples = (np.frombuffer(frames, dtype=np.uint8).astype(np.int64) - 128) * 256
    else:
        samples = np.frombuffer(frames, dtype="<i2").astype(np.int64)
    samples = samples[:len(samples) // clip.channels * clip.channels].reshape(-1, clip.channels)
    total = samples.sum(axis=1)
    return clip, np.sign(total) * (np.abs(total) // clip.channels)  # C's division: toward zero


def clip_path(index):
    return os.path.join(ASSETS, "clips", "%02d.wav" % index)


def mixed_wave(path):
    """A WAVE file as the mixer plays it at RATE, to the last bit: its frames as the mixer reads
    them (read_wave), stepped through in the same 32.32 fixed-point steps with the same linear
    interpolation (the frame after the last one is silence), as int16."""
    clip, source = read_wave(path)
    step = (clip.rate << 32) // RATE
    count = -(-(len(source) << 32) // step)  # output frames while the position is inside the clip
    position = np.arange(count, dtype=np.int64) * step
    frame = position >> 32
    fraction = (position & 0xFFFFFFFF) >> 16
    following = np.append(source, 0)[frame + 1]
    mixed = source[frame] + (((following - source[frame]) * fraction) >> 16)
    return np.clip(mixed, -32768, 32767).astype(np.int16)


_mixed = {}


def mixed_clip(index):
    """The committed clip `index` as the mixer plays it (mixed_wave)."""
    if index not in _mixed:
        _mixed[index] = mixed_wave(clip_path(index))
    return _mixed[index].copy()


_clips = {}


def clip_samples(index):
    """Clip `index` as the mixer plays it (mixed_clip), as float64 for matching."""
    if index not in _clips:
        _clips[index] = mixed_clip(index).astype(np.float64)
    return _clips[index]


def _window_sums(values, n):
    """The sums of every run of n consecutive values."""
    total = np.concatenate(([0.0], np.cumsum(values)))
    return total[n:] - total[:-n]


def _correlate(x, template):
    """The correlation of the template with x at every position where it fits whole."""
    n = len(template)
    size = 1 << int(np.ceil(np.log2(len(x) + n)))
    return np.fft.irfft(np.fft.rfft(x, size) * np.conj(np.fft.rfft(template, size)), size)[:len(x) - n + 1]


# ---------------------------------------------------------------------------------------------
# Onsets from pieces of a clip.

_templates = {}


def clip_templates(index, fractions=(0.1, 0.25, 0.4, 0.55, 0.7), length=0.03):
    """Short pieces of clip `index` spread over its audible part, as (offset in the clip,
    samples). Pieces rather than the whole clip: the server's rewinds, when a stream starts on a
    running sink, can repeat or skip a few samples of what the monitor records; spread out,
    because some clips share a sound (the same aspiration after p, t, k)."""
    if index not in _templates:
        samples = clip_samples(index)
        loud = np.nonzero(np.abs(samples) > 0.1 * np.abs(samples).max())[0]
        first, last = (int(loud[0]), int(loud[-1])) if len(loud) else (0, len(samples))
        n = int(length * RATE)
        result = []
        for fraction in fractions:
            offset = first + int(fraction * (last - first))
            if offset + n <= len(samples):
                result.append((offset, samples[offset:offset + n]))
        _templates[index] = result
    return _templates[index]


def _match_scores(x, template):
    """Normalised cross-correlation of every position of x with the template."""
    n = len(template)
    corr = _correlate(x, template)
    local = _window_sums(x * x, n)
    t2 = np.dot(template, template)
    score = corr / np.sqrt(np.maximum(local, 1e-9) * t2)
    score[local < 1e-3 * t2] = 0.0
    return score


def _piece_scores(x, index):
    """For each piece of clip `index`: (offset, score of the piece at every position of x)."""
    return [(offset, _match_scores(x, template)) for offset, template in clip_templates(index)
            if len(x) > len(template)]


def _onsets(pieces, threshold, agreeing=2):
    """Clip starts where at least `agreeing` pieces match at one start (within 3 ms)."""
    matches = sorted((int(position) - offset, k) for k, (offset, score) in enumerate(pieces)
                     for position in np.nonzero(score > threshold)[0])
    onsets, group = [], []
    for match in matches + [None]:
        if group and (match is None or match[0] - group[0][0] > RATE * 3 // 1000):
            if len({k for _, k in group}) >= agreeing:
                position = int(np.median([p for p, _ in group]))
                if not onsets or position - onsets[-1] > RATE // 20:
                    onsets.append(position)
            group = []
        if match is not None:
            group.append(match)
    return onsets


def _whole_clip_score(pieces, position):
    """How well the whole clip matches when it starts at `position`: the mean of every piece's
    best score within 3 ms (a piece that lies beyond the recording counts 0)."""
    slack = RATE * 3 // 1000
    total = 0.0
    for offset, score in pieces:
        at = position + offset
        window = score[max(at - slack, 0):max(at + slack + 1, 0)]
        total += float(window.max()) if len(window) else 0.0
    return total / max(len(pieces), 1)


def find_onsets(recording, index, threshold=0.9):
    """Sample positions in `recording` where clip `index` starts (at least two of its pieces
    agree). Clips that share a sound can match each other's pieces: where several clips may
    sound, heard_clips() tells them apart."""
    return _onsets(_piece_scores(recording.astype(np.float64), index), threshold)


def heard_clips(recording, indices=range(1, 49), threshold=0.9):
    """(position, index) of every clip start heard in the recording, among the clips `indices`
    that may sound, in order; where several clips match at one moment, the one whose whole
    waveform matches best."""
    x = recording.astype(np.float64)
    found = []
    for index in indices:
        pieces = _piece_scores(x, index)
        found += [(position, -_whole_clip_score(pieces, position), index) for position in _onsets(pieces, threshold)]
    result = []
    for position, negative_score, index in sorted(found, key=lambda f: (f[0], f[1])):
        if result and position - result[-1][0] < RATE // 20:
            if -negative_score > result[-1][2]:
                result[-1] = (position, index, -negative_score)
            continue
        result.append((position, index, -negative_score))
    return [(position, index) for position, index, _score in result]


# ---------------------------------------------------------------------------------------------
# Onsets from a clip's head, and sounds after a silence.

# A stream that runs dry for a moment (a busy machine) has the sound server play silence for it
# meanwhile: a run of exact zeros inside a clip. Runs of zeros of these lengths, up to a stall that a
# listener would take for a pause, are left out of both the recording and the clip before a clip's
# head is looked for, so that such a clip is still found where it starts.
SHORT_SILENCE = (16, RATE // 20)


def without_short_silences(values):
    """The values without the runs of exact zeros between sounds whose length is within
    SHORT_SILENCE (a silence at the beginning or the end stays: it is no gap in a clip), and the
    index in `values` of each value kept."""
    edges = np.diff(np.concatenate(([0], (values == 0).astype(np.int8), [0])))
    keep = np.ones(len(values), dtype=bool)
    for start, end in zip(np.flatnonzero(edges == 1), np.flatnonzero(edges == -1)):
        if 0 < start and end < len(values) and SHORT_SILENCE[0] <= end - start <= SHORT_SILENCE[1]:
            keep[start:end] = False
    kept = np.flatnonzero(keep)
    return values[kept], kept


def clip_starts(recording, index, threshold=0.85):
    """Positions (in samples of the recording) where clip `index` starts, found by the normalised
    correlation of the recording with the clip's first 40 ms, each leaving out its short silences
    (without_short_silences): a clip whose stream ran dry for a moment near its start is found, one
    that stalled longer is not."""
    clip, clip_kept = without_short_silences(clip_samples(index))
    head = clip[: int(0.04 * RATE)]
    head = head - head.mean()
    norm_head = np.linalg.norm(head)
    n = len(head)
    recording, kept = without_short_silences(np.asarray(recording, dtype=np.float64))
    if len(recording) < n or norm_head == 0:
        return []
    corr = _correlate(recording, head)
    energy = _window_sums(recording ** 2, n)
    mean = _window_sums(recording, n) / n
    window_norm = np.sqrt(np.maximum(energy - n * mean ** 2, 1e-9))
    score = corr / (window_norm * norm_head)
    score[window_norm < 1e-3 * norm_head] = 0
    # A start is told by the clip's first sound, not its first sample: the clip's own leading
    # zeros may have joined a silence before it in the recording (the one before it cut off, a
    # moment of nothing, then this one) and been left out with it.
    sounding = int(np.flatnonzero(clip)[0])
    starts = []
    above = np.flatnonzero(score > threshold)
    while len(above):
        group = above[above < above[0] + n]
        starts.append(int(kept[group[np.argmax(score[group])] + sounding]) - int(clip_kept[sounding]))
        above = above[above >= above[0] + n]
    return starts


def _best_alignment(window, clip):
    """The best normalised correlation of the whole clip with the window, over every lag."""
    corr = _correlate(window, clip)
    energy = np.maximum(_window_sums(window ** 2, len(clip)), 1e-9)
    score = corr / (np.sqrt(energy) * np.linalg.norm(clip))
    return float(score.max())


def sound_onsets(recording, level=300, quiet=0.15):
    """Sample positions where sound begins after at least `quiet` seconds below `level`."""
    loud = np.flatnonzero(np.abs(recording) > level)
    if len(loud) == 0:
        return []
    after_quiet = np.flatnonzero(np.diff(loud) > quiet * RATE) + 1
    return [int(loud[0])] + [int(loud[i]) for i in after_quiet]


def clips_after_silence(recording, candidates=range(1, 49), margin=0.05):
    """The clips heard in the recording, in order: each sound that begins after a silence is
    compared, whole, with every candidate clip; (onset, best clip, its correlation) for each."""
    result = []
    for onset in sound_onsets(recording):
        best = (0.0, 0)
        for index in candidates:
            clip = clip_samples(index)
            start = max(0, onset - int(margin * RATE))
            window = recording[start: onset + len(clip) + int(margin * RATE)]
            if len(window) < len(clip):
                continue
            best = max(best, (_best_alignment(window, clip), index))
        result.append((onset, best[1], best[0]))
    return result


def whole_clip_correlation(recording, clip):
    """How alike a stretch of the recording and a clip are, sample for sample (1 = identical)."""
    if len(recording) < len(clip):
        return 0.0
    segment = recording[: len(clip)]
    return float(np.dot(segment, clip) / (np.linalg.norm(segment) * np.linalg.norm(clip) + 1e-9))


# ---------------------------------------------------------------------------------------------
# A clip to the last bit.

def heard_whole(clip, samples, after=0):
    """Whether the recording (int16) holds `clip` (from mixed_clip()) whole, starting after
    position `after`: its first 5 ms found there exactly, and from there every sample equal to the
    mixer's, up to the clip's end. Returns (whole, why not, where it starts or None)."""
    lead = int(np.nonzero(clip)[0][0])
    probe = clip[lead:lead + 240]
    if len(samples) - after < len(clip):
        return False, "the recording ends before the clip could", None
    windows = np.lib.stride_tricks.sliding_window_view(samples[after:], len(probe))
    found = np.nonzero((windows == probe).all(axis=1))[0]
    if not len(found):
        return False, "its first 5 ms are not in the recording", None
    start = after + int(found[0]) - lead
    if start < 0 or start + len(clip) > len(samples):
        return False, "it lies outside the recording", None
    differs = np.nonzero(samples[start:start + len(clip)] != clip)[0]
    if len(differs):
        return False, "it differs from %.1f ms on (of %.1f ms)%s" % (
            differs[0] * 1000 / RATE, len(clip) * 1000 / RATE,
            _what_differs(clip, samples, start, int(differs[0]))), start
    return True, "", start


def _what_differs(clip, samples, start, at):
    """Where the rest of a clip that differs from `at` on turns up again: samples of the clip
    missing from the recording (the recorder dropped them, or the playback skipped), or the
    recording holding something else first (silence inserted: the playback ran dry)."""
    piece = clip[at:at + 480]
    if len(piece) < 48 or not piece.any():
        return ""
    region = samples[start + max(at - RATE // 2, 0):start + at + RATE // 2]
    if len(region) < len(piece):
        return ""
    windows = np.lib.stride_tricks.sliding_window_view(region, len(piece))
    found = np.nonzero((windows == piece).all(axis=1))[0]
    if not len(found):
        return "; the rest of the clip is not found within 0.5 s"
    shift = int(found[0]) + max(at - RATE // 2, 0) - at
    inserted = samples[start + at:start + at + max(shift, 0)]
    if shift > 0:
        return "; %.1f ms of other sound come first (%s), then the clip goes on" % (
            shift * 1000 / RATE, "silence" if not inserted.any() else "not silence")
    return "; %.1f ms of the clip are missing, then it goes on" % (-shift * 1000 / RATE)
