"""The command line the clip measurements share (vowels.py, fricatives.py):

    /usr/bin/python3 -m tools.clips.<measurement> [FOLDER] [--report-only] [--only=N ...]

One line of figures per clip, then each problem: on standard error with exit status 1, or with
--report-only (for real recordings, which are reported, not judged) as a note, exit status 0.
"""

import os
import sys


def main(argv, tool, measure_folder, lines, judge, fault, subject, clips_measured, all_good):
    """Runs one measurement: measure_folder(folder, only) gives the figures, lines(figures) the
    lines to print, judge(figures) the problems, each naming its clip as NN.wav."""
    argv = sys.argv[1:] if argv is None else argv
    report_only = "--report-only" in argv
    only = [int(a.split("=", 1)[1]) for a in argv if a.startswith("--only=")]
    args = [a for a in argv if not a.startswith("--")]
    folder = args[0] if args else os.path.join("assets", "clips")
    figures = measure_folder(folder, only)
    for line in lines(figures):
        print("%s: %s" % (tool, line))
    problems = judge(figures)
    for p in problems:
        print("%s: %s: %s" % (tool, "note" if report_only else fault, p),
              file=sys.stdout if report_only else sys.stderr)
    if problems and not report_only:
        clips = sorted({p.split(".wav")[0] for p in problems if ".wav" in p})
        print("%s: %d problem(s) with %s%s" % (
            tool, len(problems), subject, " of clips " + " ".join(clips) if clips else ""),
            file=sys.stderr)
        return 1
    print("%s: %d %s measured in %s%s" % (
        tool, len(figures), clips_measured, folder, "" if problems else all_good))
    return 0
