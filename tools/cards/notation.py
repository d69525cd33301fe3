# -*- coding: utf-8 -*-
"""The chart's phonetic notation: reading a transcription such as ˈhæpi into its symbols.

The cards write British pronunciations with the 48 symbols of the chart (i, ɔ, u, əː, əu, ɛə
where current dictionaries print ɪ ɒ ʊ ɜː əʊ eə) and the stress mark ˈ before the stressed
syllable.  A transcription is read greedily, the longest symbol first, as the learners' books are
read: tʃ, ts, tr, dʒ, dz, dr and the diphthongs are single symbols.
"""

from ..pictures.hotspots import SYMBOLS

STRESS = "ˈ"
VOWELS = frozenset(SYMBOLS[28:])          # indices 29..48: long, short and diphthongs
SYLLABIC = frozenset("nl")                # n, l after a consonant at a word's end: nation, table

# Sounds outside the chart that the cards name by themselves: the starting points of ai, au and
# ɛə, and the long [ɛː] that many British speakers now say for ɛə (Cruttenden, Gimson's
# Pronunciation of English, 8th ed., writes that vowel so).
OTHER_SOUNDS = frozenset(("a", "ɛ", "ɛː"))

# How current textbooks and dictionaries write the chart's symbols that they write otherwise.
CURRENT_NOTATION = {"i": "ɪ", "ɔ": "ɒ", "u": "ʊ", "əː": "ɜː", "əu": "əʊ", "ɛə": "eə",
                    "ei": "eɪ", "ai": "aɪ", "ɔi": "ɔɪ", "au": "aʊ", "iə": "ɪə", "uə": "ʊə"}

_BY_LENGTH = sorted(SYMBOLS, key=len, reverse=True)


class NotationError(ValueError):
    """A transcription that is not written in the chart's notation."""


def symbols_of(transcription):
    """The transcription as a list of the chart's symbols and stress marks."""
    out, pos = [], 0
    while pos < len(transcription):
        if transcription[pos] == STRESS:
            out.append(STRESS)
            pos += 1
            continue
        for s in _BY_LENGTH:
            if transcription.startswith(s, pos):
                out.append(s)
                pos += len(s)
                break
        else:
            raise NotationError("%r in [%s] is not one of the chart's symbols"
                                % (transcription[pos], transcription))
    return out


def syllables(symbols):
    """How many syllables: one per vowel, and one per syllabic n or l (a consonant before it and
    no vowel after it, as in [ˈneiʃn], [ˈteibl])."""
    sounds = [s for s in symbols if s != STRESS]
    count = 0
    for i, s in enumerate(sounds):
        if s in VOWELS:
            count += 1
        elif (s in SYLLABIC and i > 0 and sounds[i - 1] not in VOWELS
              and not any(t in VOWELS for t in sounds[i + 1:])):
            count += 1
    return count


def stress_problem(transcription):
    """Why the stress marking of a word's transcription is wrong, or None: a word of two or more
    syllables carries exactly one ˈ, before a sound; a word of one syllable carries none."""
    symbols = symbols_of(transcription)
    marks = symbols.count(STRESS)
    n = syllables(symbols)
    if n == 0:
        return "[%s] has no syllable" % transcription
    if n >= 2 and marks != 1:
        return "[%s] has %d syllables and %d stress marks" % (transcription, n, marks)
    if n == 1 and marks:
        return "[%s] has one syllable and takes no stress mark" % transcription
    if marks and symbols[-1] == STRESS:
        return "[%s] ends with a stress mark" % transcription
    return None


def difference(a, b):
    """The one sound by which two transcriptions differ, as a pair (sound of a, sound of b), one
    of them None when a sound is added or left out; None when they differ in more or in nothing.
    Stress marks do not count."""
    x = [s for s in symbols_of(a) if s != STRESS]
    y = [s for s in symbols_of(b) if s != STRESS]
    start = 0
    while start < min(len(x), len(y)) and x[start] == y[start]:
        start += 1
    end_x, end_y = len(x), len(y)
    while end_x > start and end_y > start and x[end_x - 1] == y[end_y - 1]:
        end_x, end_y = end_x - 1, end_y - 1
    rest_x, rest_y = x[start:end_x], y[start:end_y]
    if len(rest_x) > 1 or len(rest_y) > 1 or not (rest_x or rest_y):
        return None
    return (rest_x[0] if rest_x else None, rest_y[0] if rest_y else None)
