"""The 48 information cards: their texts, the notation, the line breaking and the generator."""
