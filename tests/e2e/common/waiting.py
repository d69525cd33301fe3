"""Waiting for what a person would wait for: every step of the end-to-end tests of both programs
waits for a condition with a timeout, and nothing asserts on a duration. Also the end of a helper
process (a server, a recorder) that is asked to stop."""

import signal
import subprocess
import time


class Failure(AssertionError):
    """A check failed; the message says what was expected and what was seen. (An AssertionError,
    so that unittest counts it as a failure, not an error.)"""


def wait_until(condition, timeout=10.0, what="condition", interval=0.05):
    """Polls until condition() gives a true value and returns that value; raises Failure after
    `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("timed out after %g s waiting for %s" % (timeout, what))
        time.sleep(interval)


def wait_until_right(problem, timeout=10.0, what="condition", interval=0.05):
    """Polls until problem() gives None (nothing is wrong any more); raises Failure after `timeout`
    seconds, saying what was still wrong at the last look."""
    last = ["it was never looked at"]

    def right():
        last[0] = problem()
        return last[0] is None
    try:
        wait_until(right, timeout, what, interval)
    except Failure as failure:
        raise Failure("%s: %s" % (failure, last[0])) from None


def stop_process(process, sig=signal.SIGTERM, timeout=5):
    """Sends the signal to a process that still runs and waits for its end; kills it when it is
    not gone after `timeout` seconds."""
    if process.poll() is not None:
        return
    process.send_signal(sig)
    try:
        process.wait(timeout=timeout)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
