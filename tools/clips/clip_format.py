"""The file format of each clip: the one rule the generator writes by and the checks hold it to.

Every clip is a bare RIFF/WAVE file of uncompressed PCM, one channel, in one of the two formats
the program plays: (sample rate, bits per sample).
"""

FORMAT_A = (11025, 8)       # 8-bit samples are unsigned, silence is 0x80
FORMAT_B = (22050, 16)      # 16-bit samples are signed, little-endian

# Only these five clips are stored as 22050 Hz 16-bit; the others are 11025 Hz 8-bit.
FORMAT_B_INDICES = frozenset({2, 10, 11, 21, 22})


def clip_format(index):
    """(sample rate, bits per sample) of clip `index` (1..48)."""
    return FORMAT_B if index in FORMAT_B_INDICES else FORMAT_A


def byte_rate(index):
    rate, bits = clip_format(index)
    return rate * bits // 8
