"""The chart as the user meets it: hovering and pressing symbols, the frame, the card, the cursor,
the category read-aloud, and the card's own events."""

import signal
import time
import unittest

from ..common.frames import animation_rectangles, drawn_box, judge_press, watch_press
from ..common.settings_file import with_off
from .fonika_e2e import (CAPTION, CATEGORY, CATEGORY_LISTS, FIRST_START, PEN, RATE, RED, SCREEN, SYMBOL, YELLOW, Box,
                         ProgramTest, card_picture, centre, cursor_image, differing_pixels, find_onsets,
                         settings_file_text, wait_until, wait_until_right, window_property)


def heard(samples, start, indices):
    """Those of the clips that sound in the recording after sample `start`, in the order given."""
    return [i for i in indices if [o for o in find_onsets(samples, i) if o >= start]]


class WindowTest(ProgramTest):
    def test_window_is_centred_fixed_in_size_and_cannot_be_maximised(self):
        program = self.program()
        env = self.session.env
        info = program.geometry()
        self.assertEqual((info["width"], info["height"]), (530, 459), "the client area is the chart")
        left, _right, top, _bottom = [int(v) for v in
                                      window_property(env, program.main, "_NET_FRAME_EXTENTS").split("=")[1].split(",")]
        self.assertEqual((info["x"] - left, info["y"] - top), ((SCREEN[0] - 536) // 2, (SCREEN[1] - 488) // 2),
                         "the frame is centred with the nominal 536 x 488")
        hints = window_property(env, program.main, "WM_NORMAL_HINTS")
        self.assertIn("minimum size: 530 by 459", hints)
        self.assertIn("maximum size: 530 by 459", hints)
        actions = window_property(env, program.main, "_NET_WM_ALLOWED_ACTIONS")
        for allowed in ("_NET_WM_ACTION_MINIMIZE", "_NET_WM_ACTION_CLOSE", "_NET_WM_ACTION_MOVE"):
            self.assertIn(allowed, actions)
        for refused in ("_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"):
            self.assertNotIn(refused, actions)
        self.assertIn('"%s"' % CAPTION, window_property(env, program.main, "_NET_WM_NAME"))


class HoverTest(ProgramTest):
    def test_hover_frames_the_symbol_plays_it_once_and_shows_its_card_beside_the_pointer(self):
        program = self.program()
        recorder = self.recorder()
        arrow = cursor_image(self.session.display)

        program.hover_symbol(6)
        card = wait_until(program.card, what="card 6")
        px, py = self.session.pointer()
        self.assertEqual((card["x"], card["y"]), (px + 50, py + 50))
        # The card shows its picture inside the frame: the client area is 299 x 304. (It is painted
        # a moment after it is mapped: on a slow run, such as under ThreadSanitizer, a screenshot
        # taken at once can still show it blank.)
        picture = card_picture(6).crop(0, 0, 299, 304)
        seen = [None]

        def card_shown():
            shot = self.session.screenshot()
            seen[0] = differing_pixels(shot.crop(card["x"] + 5, card["y"] + 5, 299, 304), picture)
            return shot if seen[0] == 0 else None
        try:
            shot = wait_until(card_shown, what="card 6 to show its picture")
        except AssertionError as error:
            raise AssertionError("%s: %s pixels differ from the card's picture" % (error, seen[0])) from None
        ox, oy = program.panel_origin()
        panel = shot.crop(ox, oy, 530, 459)
        # The red frame covers 2 px outside and 2 px inside the cell, and nothing else is drawn
        # (the card lies over a part of the chart).
        covered = Box.of_area(card["x"] - ox, card["y"] - oy, card["width"], card["height"])
        self.assertIsNone(program.frame_problem(SYMBOL[6], covered=[covered], alone=True, panel=panel))
        recorder.wait_for_onsets(6)
        hand = cursor_image(self.session.display)
        self.assertNotEqual(hand, arrow, "the pointing hand over a symbol")

        # Moving inside the cell does nothing more: no second sound, the card stays.
        spot = SYMBOL[6]
        for x, y in ((spot.left + 2, spot.top + 2), (spot.right - 1, spot.bottom - 1), (spot.left + 10, spot.top + 20)):
            program.hover(x, y)
        time.sleep(1.0)
        self.assertEqual(len(find_onsets(recorder.samples(), 6)), 1)
        self.assertEqual(program.card()["x"], card["x"])

        # Empty chart area clears the frame and hides the card; the arrow is back.
        program.hover_empty()
        wait_until(lambda: program.card() is None, what="the card to hide")
        program.wait_chart_cleared()
        self.assertEqual(cursor_image(self.session.display), arrow)

        # Coming back plays it again.
        program.hover_symbol(6)
        recorder.wait_for_onsets(6, count=2)

    def test_hover_over_a_category_only_frames_it(self):
        program = self.program()
        recorder = self.recorder()
        program.hover(*centre(CATEGORY[2]))
        program.wait_frame(CATEGORY[2], "the frame on 清辅音, and nothing else", alone=True)
        time.sleep(1.0)
        self.assertIsNone(program.card())
        self.assertEqual(len(recorder.samples().nonzero()[0]), 0, "hovering a category plays nothing")

    def test_ctrl_alone_mutes_the_hover_sound_and_card_but_not_the_frame(self):
        program = self.program()
        recorder = self.recorder()
        self.session.xdotool("keydown", "ctrl")
        try:
            program.hover_symbol(12)
            program.wait_frame(SYMBOL[12], "the frame on symbol 12")
            time.sleep(1.0)
        finally:
            self.session.xdotool("keyup", "ctrl")
        self.assertIsNone(program.card())
        self.assertEqual(find_onsets(recorder.samples(), 12), [])
        # Ctrl with Shift is not Ctrl alone.
        program.hover_empty()
        self.session.xdotool("keydown", "ctrl", "keydown", "shift")
        try:
            program.hover_symbol(13)
            recorder.wait_for_onsets(13)
            wait_until(program.card, what="card 13")
        finally:
            self.session.xdotool("keyup", "shift", "keyup", "ctrl")

    def test_a_frame_survives_covering_and_the_pointer_leaving_the_window(self):
        program = self.program()
        program.hover_symbol(47)
        wait_until(program.card, what="card 47")
        # Straight out of the window from the cell: no event on the chart, everything stays.
        self.session.move_pointer(5, 1015)
        time.sleep(0.5)
        self.assertIsNotNone(program.card())
        origin = program.panel_origin()
        self.session.xdotool("windowminimize", "--sync", program.main)
        wait_until(lambda: not program.is_mapped(), what="the window to be minimised")
        self.session.xdotool("windowactivate", "--sync", program.main)
        wait_until(program.is_mapped, what="the window to come back")
        # The window manager animates the restore (the frame grows back from below), and the
        # screen may be caught half repainted: wait for the window in its place, framed whole.
        def whole_frame():
            if program.panel_origin() != origin:
                return "the window is at %s, not back at %s" % (program.panel_origin(), origin)
            return program.frame_problem(SYMBOL[47], alone=True)
        wait_until_right(whole_frame, what="the whole red frame of symbol 47 repainted, and nothing else")


class PressTest(ProgramTest):
    def test_press_animates_to_a_yellow_square_plays_again_and_the_release_draws_red(self):
        program = self.program()
        recorder = self.recorder()
        program.hover_symbol(6)
        recorder.wait_for_onsets(6)
        self.session.press(1)
        try:
            # The animation ends in a 2 x 2 rectangle at the centre (a 7 x 7 yellow square).
            square = animation_rectangles(SYMBOL[6])[-1]
            program.wait_frame(square, "the yellow square at the cell's centre", colour=YELLOW)
            self.assertIsNone(drawn_box(program.panel_image(), RED), "the press replaced the red frame")
            recorder.wait_for_onsets(6, count=2)
        finally:
            self.session.release(1)
        program.wait_frame(SYMBOL[6], "the red frame after release")
        self.assertIsNotNone(program.card())

    def test_each_frame_of_the_press_animation_reaches_the_screen(self):
        # No cards: a press shows its card only after the messages that came in during the
        # animation (the release, the pointer moving on) have been handled, so on a busy machine
        # the card of one case could come up after the pointer has left and cover the next
        # case's cell. The cards have tests of their own.
        program = self.program(settings=settings_file_text(with_off("移过时弹出", "点击时弹出")))
        cases = [  # the spot pressed, the cell whose animation is watched
            (SYMBOL[6], SYMBOL[6]),     # a consonant, 37 x 33
            (SYMBOL[41], SYMBOL[41]),   # a diphthong, 37 x 37
            (CATEGORY[5], SYMBOL[29]),  # 长元音: the read-aloud animates its first symbol
        ]
        for pressed, spot in cases:
            point = centre(pressed)
            program.hover_empty()
            program.wait_chart_cleared("the chart to be cleared")
            program.hover(*point)
            program.wait_frame(pressed, "the hover's frame")
            time.sleep(self.session.double_click_time)  # a new press, not the second of a double-click
            seen, red_after, reads, rate = watch_press(self.session.display, 0, program.panel_origin(), spot,
                                                       PEN)
            self.session.release(1)
            problem = judge_press(seen, red_after, spot, PEN)
            self.assertIsNone(problem, "pressing at %s: %s (%d reads of the cell, %.0f a second)" % (
                point, problem, reads, rate))
            if pressed == spot:
                # A person sees the release's frame before moving on. (A move that comes while the
                # press is still being handled is another matter: the press then shows its card
                # beside the pointer wherever it has gone.)
                program.wait_frame(spot, "the red frame of the release")

    def test_double_click_is_one_press(self):
        program = self.program()
        recorder = self.recorder()
        # Ctrl alone mutes the hover, so only presses can sound.
        self.session.xdotool("keydown", "ctrl")
        program.hover_symbol(20)
        self.session.xdotool("keyup", "ctrl")
        self.session.xdotool("click", "--repeat", 2, "--delay", 80, 1)
        recorder.wait_for_onsets(20)
        time.sleep(1.5)
        self.assertEqual(len(find_onsets(recorder.samples(), 20)), 1, "the second press of a double-click is no press")

    def test_right_press_opens_the_menu_and_plays_nothing(self):
        program = self.program()
        self.session.xdotool("keydown", "ctrl")
        program.hover_symbol(9)
        self.session.xdotool("keyup", "ctrl")
        recorder = self.recorder()
        menu, (x, y) = program.press_for_menu()
        self.assertEqual((menu["x"], menu["y"]), (x + 3, y + 3))
        program.close_menu_with_escape()
        time.sleep(0.5)
        self.assertEqual(find_onsets(recorder.samples(), 9), [])
        self.assertIsNone(program.card())


class ReadAloudTest(ProgramTest):
    def test_a_category_press_reads_its_symbols_in_order_about_one_second_apart(self):
        program = self.program()
        recorder = self.recorder()
        start = len(recorder.samples())
        program.hover(*centre(CATEGORY[6]))  # 短元音: 34 to 40
        self.session.click(1)
        expected = CATEGORY_LISTS[6]
        recorder.wait_for_onsets(expected[-1], start=start, timeout=15)
        samples = recorder.samples()
        onsets = []
        for index in expected:
            found = [o for o in find_onsets(samples, index) if o >= start]
            self.assertEqual(len(found), 1, "symbol %d is read once" % index)
            onsets.append(found[0])
        gaps = [(b - a) / RATE for a, b in zip(onsets, onsets[1:])]
        self.assertEqual(onsets, sorted(onsets), "in list order")
        for gap in gaps:
            self.assertGreater(gap, 0.95)
            self.assertLess(gap, 1.9)  # one per second, give or take a loaded machine
        self.assertIsNone(program.card(), "the read-aloud shows no card")
        # The last symbol keeps its red frame while the pointer stays on the label.
        self.assertIsNone(program.frame_problem(SYMBOL[expected[-1]]))

    def start_reading_diphthongs(self):
        """A new program reading 双元音 (41 to 48), once its first symbol has been heard (long
        enough to be recognised, well before the next symbol's turn); (program, recorder, the
        recording's length before the press)."""
        program = self.program()
        recorder = self.recorder()
        start = len(recorder.samples())
        program.hover(*centre(CATEGORY[7]))
        self.session.click(1)
        recorder.wait_for_onsets(41, start=start, timeout=5)
        return program, recorder, start

    def test_hovering_a_symbol_with_sound_ends_the_read_aloud(self):
        # The user moves on while the first symbol sounds (the stop cuts it off at once).
        program, recorder, start = self.start_reading_diphthongs()
        program.hover_symbol(5)
        recorder.wait_for_onsets(5, start=start)
        time.sleep(2.5)
        self.assertEqual(heard(recorder.samples(), start, CATEGORY_LISTS[7]), [41],
                         "the run ends after the wait of the symbol it was on")


    def test_closing_during_a_read_aloud_saves_and_ends_the_program(self):
        program = self.program()
        recorder = self.recorder()
        program.hover(*centre(CATEGORY[1]))  # 辅音: all 28 consonants, half a minute
        self.session.click(1)
        recorder.wait_for_onsets(1, among=CATEGORY_LISTS[1])
        program.focus()  # the window manager closes the focused window
        program.key("alt+F4")  # the window manager's close, handled inside the read-aloud's wait
        code = program.exit_code(timeout=10)
        self.assertEqual(code, 0, "exit code %r; settings %s; log:\n%s" % (
            code, "saved" if program.settings_bytes() is not None else "not saved",
            program.log()))
        self.assertIsNotNone(program.settings_bytes(), "the close saved the settings")


    def test_of_label_presses_that_come_in_together_the_last_is_read(self):
        # While 双元音 is read, two label presses arrive together (the program is stopped while
        # they are made): 短元音, then 长元音. The press on 短元音 handles what came in with it
        # before its run, and the later press takes its place: 长元音 is read, and 短元音 neither
        # before it nor after it.
        program, recorder, start = self.start_reading_diphthongs()
        program.process.send_signal(signal.SIGSTOP)
        try:
            for label in (6, 5):  # 短元音 (34 to 40), 长元音 (29 to 33)
                program.hover(*centre(CATEGORY[label]))
                self.session.click(1)
        finally:
            program.process.send_signal(signal.SIGCONT)
        onset = recorder.wait_for_onsets(33, start=start, timeout=15)[0]
        # The wait of 长元音's last symbol, and a second more for a run that might follow it.
        wait_until(lambda: len(recorder.samples()) > onset + 2.5 * RATE, what="2.5 s after the last long vowel")
        read = sorted(CATEGORY_LISTS[7] + CATEGORY_LISTS[6] + CATEGORY_LISTS[5])
        self.assertEqual(heard(recorder.samples(), start, read), [29, 30, 31, 32, 33, 41],
                         "双元音's first symbol, then 长元音; 短元音 never")

    def test_a_burst_of_label_presses_holds_up_no_close(self):
        # The session's end (a signal), and the window manager's close, which queues behind the
        # presses: each ends the program at once (well within the generous bound here), saving.
        for close in ("SIGTERM", "alt+F4"):
            program = self.program()
            program.hover(*centre(CATEGORY[2]))
            program.focus()
            self.session.xdotool("click", "--repeat", 1000, "--delay", 1, 1)
            if close == "SIGTERM":
                program.process.send_signal(signal.SIGTERM)
            else:
                program.key(close)
            code = program.exit_code(timeout=5)
            self.assertEqual(code, 0, "%s after 1000 presses: exit code %r; log:\n%s" % (close, code, program.log()))
            self.assertEqual(program.settings_bytes(), settings_file_text(FIRST_START), close)


class CardTest(ProgramTest):
    def show_card(self, program, index):
        program.hover_symbol(index)
        return wait_until(program.card, what="card %d" % index)

    def test_card_takes_the_focus_and_esc_or_a_right_press_hides_it(self):
        program = self.program()
        card = self.show_card(program, 3)
        self.assertEqual(int(self.session.xdotool("getactivewindow")), card["id"], "the card takes the focus")
        self.session.move_pointer(card["x"] + 150, card["y"] + 150)
        move = cursor_image(self.session.display)
        program.key("Escape")
        wait_until(lambda: program.card() is None, what="Esc to hide the card")
        self.assertTrue(program.running(), "Esc on the card does not close the program")

        program.hover_empty()
        card = self.show_card(program, 4)
        self.session.move_pointer(card["x"] + 150, card["y"] + 150)
        self.assertEqual(cursor_image(self.session.display), move, "the move cursor over the card")
        self.session.click(3)
        wait_until(lambda: program.card() is None, what="a right press to hide the card")

    def test_losing_the_focus_hides_the_card(self):
        program = self.program()
        self.show_card(program, 3)
        # The main window takes the focus without any pointer event on the chart.
        program.focus()
        wait_until(lambda: program.card() is None, what="the card to hide")
        self.assertTrue(program.running())

    def test_left_press_drags_the_card(self):
        program = self.program()
        card = self.show_card(program, 27)
        self.session.drag(program.card, card["x"] + 100, card["y"] + 100, 100, 50)
        time.sleep(0.2)
        moved = program.card()
        self.assertEqual((moved["x"], moved["y"]), (card["x"] + 100, card["y"] + 50), "the card stays where it was dropped")

    def test_card_flips_to_the_other_side_near_the_screen_edges(self):
        program = self.program()
        cases = [  # window position, symbol, (flipped left, flipped up)
            ((740, 100), 8, (True, False)),
            ((10, 555), 41, (False, True)),
            ((740, 555), 48, (True, True)),
        ]
        for (wx, wy), index, (left, up) in cases:
            program.hover_empty()
            wait_until(lambda: program.card() is None, what="no card")
            self.session.xdotool("windowmove", "--sync", program.main, wx, wy)
            wait_until(lambda: (program.geometry()["x"], program.geometry()["y"]) != (372, 268),
                       what="the window to move")
            card = self.show_card(program, index)
            px, py = self.session.pointer()
            expected = (px - 50 - 309 if left else px + 50, py - 50 - 314 if up else py + 50)
            self.assertEqual((card["x"], card["y"]), expected, "symbol %d at %s" % (index, (px, py)))


if __name__ == "__main__":
    unittest.main()
