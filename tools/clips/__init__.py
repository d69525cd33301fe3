"""The 48 phoneme clips: the generator, its signal helpers, the clip and vowel checks."""
