"""One copy per user and display: a later start hands over to the first copy and ends; and the
icon's left press brings back a minimised window or one that another window covers."""

import os
import signal
import time
import unittest

from ..common.settings_file import with_off
from .fonika_e2e import ProgramTest, settings_file_text, wait_until


def chart_in_front(program, tolerance=100):
    """Whether the chart is on the screen, whole, as the program paints it (a window that is still
    being mapped again may stand partly off the screen for a moment)."""
    try:
        return program.is_mapped() and program.panel_matches_chart(tolerance=tolerance)
    except ValueError:  # the panel's rectangle is not all on the screen yet
        return False


class LaterStartTest(ProgramTest):
    def later(self, *args):
        """A start while the first copy runs: it must end with 0, having made no window."""
        program = self.program(*args, wait=False)
        self.assertEqual(program.exit_code(timeout=20), 0, "a later start %s ended badly:\n%s" % (list(args),
                                                                                                 program.log()))
        self.assertEqual(self.session.windows_of(program.process.pid), [], "the later start made a window")
        return program

    def test_a_later_start_brings_the_first_copy_forward_and_a_hidden_one_just_ends(self):
        first = self.program("隐藏", wait=False)
        first.tray_icon()
        self.later("隐藏")
        time.sleep(0.5)  # the chart must stay hidden: give it time to show up wrongly
        self.assertFalse(first.is_mapped(), "a hidden later start showed the first copy's window")
        self.later()
        wait_until(lambda: chart_in_front(first, tolerance=0), what="the first copy's window to come forward")
        first.main = first.main_window(mapped=True)
        self.session.xdotool("windowminimize", "--sync", first.main)
        wait_until(lambda: not first.is_mapped(), what="the window to be minimised")
        self.later()
        wait_until(first.is_mapped, what="the minimised window to come back")
        self.assertEqual(len(self.session.tray_icons()), 1, "one icon")
        self.assertTrue(first.running())

    def test_a_copy_that_crashed_blocks_no_start(self):
        first = self.program()
        socket = os.path.join(self.session.env["XDG_RUNTIME_DIR"], "fonika-%s.socket" % self.session.display.replace(":", "_"))
        self.assertTrue(os.path.exists(socket), os.listdir(self.session.env["XDG_RUNTIME_DIR"]))
        os.kill(first.pid, signal.SIGKILL)
        first.exit_code()
        self.assertTrue(os.path.exists(socket), "the crash leaves its socket behind")
        again = self.program("隐藏", wait=False)
        again.tray_icon()
        self.later()
        wait_until(again.is_mapped, what="the new first copy's window to come forward")


    def test_a_start_while_the_first_copy_is_ending_runs_once_it_has_ended(self):
        """A copy that is ending (closed a moment ago, still saving: its event loop no longer
        runs, and it still holds the lock) is stood in for by a first copy that is stopped. A start
        then gets no answer; it must not end as if served, but wait and run once the other is gone."""
        first = self.program()
        os.kill(first.pid, signal.SIGSTOP)
        self.addCleanup(lambda: first.running() and os.kill(first.pid, signal.SIGKILL))
        again = self.program(wait=False)
        time.sleep(3)  # past the 2 s in which an answer is waited for
        self.assertTrue(again.running(), "the start ended while no first copy answered:\n" + again.log())
        os.kill(first.pid, signal.SIGKILL)
        first.exit_code()
        wait_until(again.is_mapped, timeout=20, what="the start to run as the first copy once the other is gone")


class IconRestoresTest(ProgramTest):
    def test_the_icon_brings_back_a_minimised_or_covered_window_and_hides_one_in_front(self):
        program = self.program(settings=settings_file_text(with_off("保持前端")))
        self.session.xdotool("windowminimize", "--sync", program.main)
        wait_until(lambda: not program.is_mapped(), what="the window to be minimised")
        icon = program.tray_icon()
        self.session.move_pointer(*icon)
        self.session.click(1)
        wait_until(lambda: chart_in_front(program, tolerance=0), what="the minimised window to come back")
        other, wid = self.session.other_window()
        self.addCleanup(other.kill)
        x, y = program.panel_origin()
        self.session.xdotool("windowmove", "--sync", wid, x, y)
        self.session.xdotool("windowactivate", "--sync", wid)
        wait_until(lambda: not chart_in_front(program), what="the other window over the chart")
        self.session.move_pointer(*icon)
        self.session.click(1)
        wait_until(lambda: chart_in_front(program), what="the covered window to come to the front")
        self.assertTrue(program.is_mapped(), "the covered window was hidden")
        self.session.click(1)
        wait_until(lambda: not program.is_mapped(), what="a press to hide the window shown in front")


if __name__ == "__main__":
    unittest.main()
