"""The media generators and their checks, run from the repository root as modules:
/usr/bin/python3 -m tools.clips.make_clips, -m tools.cards.make_cards, -m tools.pictures.make_chart
and so on."""
