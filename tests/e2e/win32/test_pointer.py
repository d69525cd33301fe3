"""The chart under the real pointer: highlight frames, cards, sounds, presses, categories."""

import time

import numpy as np

from .fonika_e2e import setUpModule, tearDownModule  # noqa: F401 (the module's desktop)
from ..common.frames import animation_rectangles, judge_press, watch_press
from .fonika_e2e import (CAPTION, CATEGORY_MEMBERS, CATEGORY_SPOTS, EMPTY_CHART_POINT, PARK, PEN, RED, SAMPLE_RATE,
                         SCREEN, YELLOW, WineTest, centre, check, click_tray, clip_samples, clip_starts,
                         clips_after_silence, colour_at, drawn_box, focus_main, has_frame, hover, launch, point_in,
                         shown_card, sound_onsets, symbol_spot, wait_frame, wait_panel, wait_plain_chart, wait_until,
                         whole_clip_correlation)


def clear_chart(d, main):
    """Moves to empty chart area (where the card does not lie) and waits until the card is
    hidden and the chart plain."""
    card = d.card_visible()
    for x, y in (EMPTY_CHART_POINT, (10, 450), (60, 60)):
        sx, sy = point_in(main, x, y)
        if card is None or not (card.left <= sx < card.right and card.top <= sy < card.bottom):
            break
    hover(d, main, x, y)
    wait_until(lambda: not d.card_visible(), 15, "the card to hide")
    wait_plain_chart(d, main)


def card_at(d, left, top):
    card = d.card_visible()
    return card if card is not None and (card.left, card.top) == (left, top) else None


def threads(d):
    """The program's threads as the system reports them: (id, priority, name)."""
    _, out = d.probe("thread-priorities", "Fonika.exe")
    found = []
    for line in out.splitlines():
        fields = dict(part.split("=", 1) for part in line.split(" ", 2))
        found.append((int(fields["tid"]), int(fields["priority"]), fields["name"]))
    return found


def sound_thread(d):
    return next((t for t in threads(d) if t[2] == "Fonika sound output"), None)


class PointerTest(WineTest):
    def test_hover_symbol_6_frames_plays_and_shows_its_card(self):
        d = self.desktop
        spot = symbol_spot(6)
        with launch(self, "hover") as program:
            main = program.main()
            caption_point = (main.left + 200, main.top + 10)  # Wine draws the caption itself here
            active_caption = colour_at(d.screenshot(), *caption_point)
            mark = d.mark()
            hover(d, main, *centre(spot))
            x, y = d.pointer()
            wait_frame(d, main, spot, "the red frame around symbol 6")
            card = wait_until(lambda: card_at(d, x + 50, y + 50), 15, "the card at the pointer + 50")
            check(shown_card(d, card) == 6, f"the card shows picture {shown_card(d, card)}, expected card 6")
            d.wait_clip(mark, 6)
            # The card took the focus; the chart window's title bar is still drawn active.
            wait_until(lambda: d.xdotool("getwindowfocus").strip() != str(d.window_named(CAPTION).id), 10,
                       "the card to take the keyboard focus")
            caption = colour_at(d.screenshot(), *caption_point)
            check(caption == active_caption, f"with the card active the caption turned from {active_caption} to {caption}")

            # Movement inside the cell does nothing; empty chart area clears the frame and the card.
            hover(d, main, spot.left + 3, spot.top + 3)
            hover(d, main, spot.right - 2, spot.bottom - 2)
            clear_chart(d, main)
            starts = d.clip_onsets(mark, 6, settle=0.6)
            check(len(starts) == 1, f"symbol 6 was heard {len(starts)} times for one entry into its cell")

            # Back in: heard again, card again.
            hover(d, main, *centre(spot))
            d.wait_clip(mark, 6, count=2)
            wait_until(d.card_visible, 15, "the card to come back")
            clear_chart(d, main)

    def test_card_flips_near_the_screen_edges(self):
        d = self.desktop
        width, height = 309, 314
        with launch(self, "flip") as program:
            main = program.main()
            cases = [
                # (symbol, point in the cell, flipped left, flipped up)
                (8, None, True, False),    # the last column: x + 50 + 309 > 1024
                (29, None, False, True),   # the long vowels' row: y + 50 + 314 > 768
                (48, None, True, True),    # bottom right
            ]
            # Symbol 7 at the exact edge: x + 50 + 309 == 1024 keeps the card on the right; one
            # pixel further flips it.
            seven = symbol_spot(7)
            edge_x = SCREEN[0] - 50 - width - main.client_x
            cases += [(7, (edge_x, seven.top + seven.height // 2), False, False),
                      (7, (edge_x + 1, seven.top + seven.height // 2), True, False)]
            for symbol, point, flipped_left, flipped_up in cases:
                clear_chart(d, main)
                hover(d, main, *(point or centre(symbol_spot(symbol))))
                x, y = d.pointer()
                want_left = x - 50 - width if flipped_left else x + 50
                want_top = y - 50 - height if flipped_up else y + 50
                try:
                    wait_until(lambda: card_at(d, want_left, want_top), 15, "the card")
                except AssertionError:
                    raise AssertionError(f"symbol {symbol} at pointer {x},{y}: the card is at "
                                         f"{d.card_visible()}, expected its corner at {want_left},{want_top}") from None
                card = d.card_visible()
                check(shown_card(d, card) == symbol, f"the card shows picture {shown_card(d, card)}, expected {symbol}")
            clear_chart(d, main)

    def test_press_animates_plays_and_release_frames(self):
        d = self.desktop
        spot = symbol_spot(10)
        with launch(self, "press") as program:
            main = program.main()
            mark = d.mark()
            hover(d, main, *centre(spot))
            d.wait_clip(mark, 10)
            # The press: the yellow frame shrinks to a 2 x 2 square at the centre and stays there
            # until the release; the symbol plays again from its start.
            d.press()
            # The animation's last frame: the 2 x 2 square at the centre, drawn with the same pen.
            square = animation_rectangles(spot)[-1]
            pixels = wait_panel(d, main, lambda p: has_frame(p, square, YELLOW), 15,
                                "the press animation's final yellow square at the centre of symbol 10")
            check(drawn_box(pixels, RED) is None, "a red frame is still drawn while the press animation ends")
            d.wait_clip(mark, 10, count=2)
            d.release()
            wait_frame(d, main, spot, "the red frame after the release")
            clear_chart(d, main)

    def test_each_frame_of_the_press_animation_reaches_the_screen(self):
        d = self.desktop
        cases = [  # the spot pressed, the cell whose animation is watched
            (symbol_spot(6), symbol_spot(6)),          # a consonant, 37 x 33
            (symbol_spot(41), symbol_spot(41)),        # a diphthong, 37 x 37
            (CATEGORY_SPOTS["长元音"], symbol_spot(29)),  # the read-aloud animates its first symbol
        ]
        with launch(self, "frames") as program:
            main = program.main()
            for pressed, spot in cases:
                clear_chart(d, main)
                hover(d, main, *centre(pressed))
                wait_frame(d, main, pressed, f"the hover's frame on {pressed}")
                time.sleep(0.6)  # past the double-click time: a press of its own
                seen, red_after, reads, rate = watch_press(d.display, 0, (main.client_x, main.client_y), spot,
                                                           PEN)
                d.release()
                problem = judge_press(seen, red_after, spot, PEN)
                check(problem is None, f"pressing {pressed}: {problem} ({reads} reads of the cell, {rate:.0f} a second)")
                if pressed == spot:  # a person sees the release's frame before moving on
                    wait_frame(d, main, spot, f"the red frame of the release on {pressed}")

    def test_category_press_reads_its_symbols_one_second_apart(self):
        d = self.desktop
        members = CATEGORY_MEMBERS["短元音"]
        with launch(self, "category") as program:
            main = program.main()
            mark = d.mark()
            hover(d, main, *centre(CATEGORY_SPOTS["短元音"]))
            d.click()
            wait_until(lambda: len(sound_onsets(d.sound_since(mark, settle=0))) >= len(members), 30,
                       f"{len(members)} sounds", interval=0.2)
            heard = clips_after_silence(d.sound_since(mark, settle=1.0))
            check([clip for _, clip, _ in heard] == members,
                  f"the read-aloud was heard as {[clip for _, clip, _ in heard]}, expected {members}")
            check(all(score > 0.9 for _, _, score in heard), f"a clip was heard distorted: {heard}")
            gaps = [(b[0] - a[0]) / SAMPLE_RATE for a, b in zip(heard, heard[1:])]
            # The rhythm of the read-aloud: one symbol per second, never two at once.
            check(all(0.9 <= gap <= 2.5 for gap in gaps), f"the clips started {gaps} s apart, about 1 s expected")
            # The last symbol keeps its red frame while the pointer stays on the label.
            wait_frame(d, main, symbol_spot(members[-1]),
                       "the red frame on the last symbol read")

    def test_double_click_presses_once(self):
        d = self.desktop
        spot = symbol_spot(12)
        with launch(self, "double") as program:
            main = program.main()
            mark = d.mark()
            hover(d, main, *centre(spot))
            d.wait_clip(mark, 12)
            d.sound_since(mark, settle=1.0)  # the hover's clip has ended
            mark = d.mark()
            # Within the double-click time (500 ms) but far enough apart that a second press, if it
            # came, would be heard restarting the clip.
            d.click(repeat=2, delay_ms=250)
            # Input is handled in order: once the chart is clear, both clicks have been handled.
            clear_chart(d, main)
            starts = d.clip_onsets(mark, 12, settle=0.6)
            check(len(starts) == 1, f"a double-click played symbol 12 {len(starts)} times; the second press of a "
                                    "double-click must do nothing")

    def test_ctrl_alone_suppresses_the_hover_actions(self):
        d = self.desktop
        with launch(self, "ctrl") as program:
            main = program.main()
            focus_main(d, main)
            mark = d.mark()
            d.key_down("ctrl")
            try:
                hover(d, main, *centre(symbol_spot(15)))
                wait_frame(d, main, symbol_spot(15), "the frame on symbol 15")
                recording = d.sound_since(mark, settle=0.6)
                check(not clip_starts(recording, 15), "with Ctrl held the hover still played symbol 15")
                check(not d.card_visible(), "with Ctrl held the hover still showed the card")
            finally:
                d.key_up("ctrl")
            clear_chart(d, main)
            focus_main(d, main)
            mark = d.mark()
            d.key_down("ctrl", "shift")
            try:
                hover(d, main, *centre(symbol_spot(16)))
                d.wait_clip(mark, 16)
                card = wait_until(d.card_visible, 15, "the card with Ctrl and Shift held")
                check(shown_card(d, card) == 16, "with Ctrl and Shift held the card is not card 16")
            finally:
                d.key_up("ctrl", "shift")
            clear_chart(d, main)

    def test_right_press_opens_the_menu_and_nothing_else(self):
        d = self.desktop
        spot = symbol_spot(2)  # high enough that the menu fits below the pointer
        with launch(self, "right") as program:
            main = program.main()
            mark = d.mark()
            hover(d, main, *centre(spot))
            d.wait_clip(mark, 2)
            mark = d.mark()
            x, y = d.pointer()
            d.click(3)
            menu = d.wait_menu()
            check((menu.x, menu.y) == (x + 3, y + 3), f"the menu's corner is at {menu.x},{menu.y}, "
                                                      f"expected the pointer + 3 = {x + 3},{y + 3}")
            check(not d.clip_onsets(mark, 2, settle=0.6), "the right press played the symbol")
            d.key("Escape")
            wait_until(lambda: d.popup_menu() is None, 10, "the menu to close")
            wait_frame(d, main, spot, "the frame on symbol 2 to stay")

    def test_frame_survives_hiding_and_showing(self):
        d = self.desktop
        spot = symbol_spot(41)  # a diphthong: its cell ends 9 pixels above the panel's bottom
        with launch(self, "survive") as program:
            main = program.main()
            hover(d, main, *centre(spot))
            wait_frame(d, main, spot, "the frame on symbol 41")
            # Straight down out of the window: leaving the panel is no event, the frame stays.
            d.move(*point_in(main, centre(spot)[0], 470))
            d.move(*PARK)
            click_tray(d)
            wait_until(lambda: not d.main_window().visible, 15, "the window to hide")
            click_tray(d)
            main = program.main()
            wait_frame(d, main, spot, "the frame on symbol 41 after hiding and showing")

    def test_card_drags_and_hides_on_right_press_and_esc(self):
        d = self.desktop
        spot = symbol_spot(5)
        with launch(self, "carddrag") as program:
            main = program.main()
            hover(d, main, *centre(spot))
            card = wait_until(d.card_visible, 15, "the card")
            # Dragged like a title bar: it follows the pointer and stays where it is dropped.
            d.move(card.left + 150, card.top + 150)
            d.press()
            for step in range(1, 6):
                d.move(card.left + 150 + 8 * step, card.top + 150 + 5 * step)
            d.release()
            moved = wait_until(lambda: card_at(d, card.left + 40, card.top + 25), 15, "the card to follow the drag")
            check(shown_card(d, moved) == 5, "the dragged card no longer shows card 5")
            # A right press hides it.
            d.click(3)
            wait_until(lambda: not d.card_visible(), 15, "a right press to hide the card")
            # Shown again beside the pointer, not where it was dropped; Esc (the card is active) hides it.
            clear_chart(d, main)
            hover(d, main, *centre(spot))
            x, y = d.pointer()
            wait_until(lambda: card_at(d, x + 50, y + 50), 15, "the card back beside the pointer")
            d.key("Escape")
            wait_until(lambda: not d.card_visible(), 15, "Esc to hide the active card")
            check(program.running() and d.main_window().visible, "Esc on the card closed the program")

    def test_a_new_symbol_cuts_off_the_one_still_sounding(self):
        d = self.desktop
        with launch(self, "cutoff") as program:
            main = program.main()
            mark = d.mark()
            hover(d, main, *centre(symbol_spot(2)))
            d.wait_clip(mark, 2)
            hover(d, main, *centre(symbol_spot(5)))  # the same row: the first card does not cover it
            starts = d.wait_clip(mark, 5)
            recording = d.sound_since(mark, settle=1.0)
            first = clip_starts(recording, 2)[0]
            clip = clip_samples(2)
            check(starts[0] - first < len(clip), "the second symbol was heard only after the first had ended")
            # The first clip stops where the second begins; the second is heard whole.
            after = recording[starts[0]: starts[0] + len(clip_samples(5))]
            check(whole_clip_correlation(after, clip_samples(5)) > 0.95, "the second symbol was not heard whole")
            tail = recording[starts[0] + len(clip_samples(5)): first + len(clip)]
            check(len(tail) == 0 or float(np.abs(tail).max()) < 300,
                  "the first symbol still sounded after the second one had started and ended")

    def test_the_sound_thread_runs_at_the_priority_of_audio_threads(self):
        """The output thread asks the system's multimedia scheduler for the "Pro Audio" task; where the
        system has none (no avrt.dll, as on XP) it takes the time-critical priority. Either way the
        clips play. (Wine's avrt.dll answers the request without scheduling anything itself, and notes
        each request with the id of the thread that made it.)"""
        d = self.desktop
        with launch(self, "mmcss", WINEDEBUG="-all,fixme+avrt") as program:
            main = program.main()
            tid, priority, _ = wait_until(lambda: sound_thread(d), 15, "the program's sound thread")
            note = f"{tid:04x}:fixme:avrt:AvSetMmThreadCharacteristicsW (L\"Pro Audio\""
            wait_until(lambda: note in program.log_path.read_text(errors="replace"), 15,
                       f"the sound thread {tid:04x} to ask for the Pro Audio task")
            check(priority == 0, f"with the Pro Audio task the sound thread set a priority of its own, {priority}")
            mark = d.mark()
            hover(d, main, *centre(symbol_spot(6)))
            d.wait_clip(mark, 6)
        with launch(self, "no-mmcss", WINEDLLOVERRIDES="mscoree,mshtml=;avrt=d") as program:
            main = program.main()
            _, priority, _ = wait_until(lambda: sound_thread(d), 15, "the program's sound thread")
            check(priority == 15, f"without avrt.dll the sound thread runs at priority {priority}, not time-critical (15)")
            mark = d.mark()
            hover(d, main, *centre(symbol_spot(6)))
            d.wait_clip(mark, 6)
