"""The file format of the clips: the one rule the generator writes by and the checks hold it to.

Every clip is a bare RIFF/WAVE file of uncompressed PCM, one channel. The program plays two such
formats, (sample rate, bits per sample):
"""

FORMAT_A = (11025, 8)       # 8-bit samples are unsigned, silence is 0x80
FORMAT_B = (22050, 16)      # 16-bit samples are signed, little-endian

# All 48 clips are stored as 22050 Hz 16-bit: at 11025 Hz nothing above 5.5 kHz survives, where
# much of the hiss of s, θ, f and ʃ lies (the cues that tell θ from s and f), and 8 bits leave a
# noise floor near -53 dBFS.
CLIP_FORMAT = FORMAT_B


def clip_format(index):
    """(sample rate, bits per sample) of clip `index` (1..48)."""
    if not 1 <= index <= 48:
        raise ValueError("no clip %r" % (index,))
    return CLIP_FORMAT


def byte_rate(index):
    rate, bits = clip_format(index)
    return rate * bits // 8
