"""A short guided tour of the Linux program on a private desktop (Xvfb with openbox, a tray host
and a PulseAudio null sink), for a person on a machine without a display: it hovers a symbol,
presses a category label and opens the menu, and writes what the screen showed and what the
program played into a folder.

    /usr/bin/python3 -m bench.linux.tour FOLDER        (from the repository's root)

FOLDER gets 1-start.png, 2-hover-symbol.png, 3-reading-a-category.png, 4-category-read.png,
5-menu.png, tour.wav (48 kHz mono, everything the program played) and tour.txt (what was heard,
when).
"""

import os
import sys
import time

from tests.e2e.linux import fonika_e2e as e2e

VOICELESS = 2  # the category label 清辅音: symbols 1 to 11


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    folder = os.path.abspath(sys.argv[1])
    os.makedirs(folder, exist_ok=True)
    notes = []

    def shot(name, what):
        session.screenshot().save(os.path.join(folder, name))
        notes.append("%s: %s" % (name, what))
        print("  %s  %s" % (name, what))

    print("Fonika(Qira) tour on a private display; writing into %s" % folder)
    session = e2e.Session()
    program = None
    try:
        program = e2e.Program(session).start()
        recorder = session.recorder()
        shot("1-start.png", "the chart window, centred, with the icon in the tray at the top right")

        program.hover_symbol(6)
        e2e.wait_until(program.card, what="the card of s")
        recorder.wait_for_onsets(6)
        shot("2-hover-symbol.png", "the pointer on the symbol s: red frame, its card beside the pointer")

        program.hover_empty()
        program.hover(*e2e.centre(e2e.CATEGORY[VOICELESS]))
        start = len(recorder.samples())
        session.click(1)
        voiceless = e2e.CATEGORY_LISTS[VOICELESS]
        recorder.wait_for_onsets(3, start=start, timeout=15, among=voiceless)
        shot("3-reading-a-category.png", "清辅音 pressed: the symbols are read one per second, each framed in turn")
        recorder.wait_for_onsets(11, start=start, timeout=20, among=voiceless)
        time.sleep(1.0)
        shot("4-category-read.png", "the last voiceless consonant keeps its frame")

        program.open_menu()
        time.sleep(0.3)
        shot("5-menu.png", "the right button's menu: the eleven settings, help, about, exit")
        program.key("Escape")
        program.hover_empty()
        program.focus()
        program.key("Escape")
        code = program.exit_code()
        notes.append("Esc closed the program with exit code %s" % code)
        time.sleep(0.5)
        recorder.stop()

        samples = recorder.samples()
        e2e.sound.write_recording(os.path.join(folder, "tour.wav"), samples)
        heard = e2e.heard_clips(samples, sorted(set([6] + e2e.CATEGORY_LISTS[VOICELESS])))
        notes.append("tour.wav: %.1f s recorded from the sound server" % (len(samples) / e2e.RATE))
        notes.append("heard (seconds into tour.wav, symbol index): " +
                     ", ".join("%.2f s %d" % (onset / e2e.RATE, index) for onset, index in heard))
        with open(os.path.join(folder, "tour.txt"), "w", encoding="utf-8") as f:
            f.write("\n".join(notes) + "\n")
        print("  tour.wav   everything the program played (%.1f s)" % (len(samples) / e2e.RATE))
        print("  tour.txt   %d clips heard: %s" % (len(heard), " ".join(str(i) for _, i in heard)))
        print("The tour is in %s" % folder)
        return 0
    finally:
        if program is not None:
            program.kill()
        session.close()


if __name__ == "__main__":
    sys.exit(main())
