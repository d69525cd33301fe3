"""The test case that both programs' end-to-end tests are built on.

A test that fails keeps what a person would look at, at the moment it failed and before its
programs are ended: each suite's `keep_evidence()` saves a screenshot of its desktop and says where
the programs' output is. Those lines are added to the failure's report (as notes of its exception).
"""

import os
import re
import unittest


class EndToEndTest(unittest.TestCase):
    # Where failed tests leave their screenshots; each suite sets its own.
    evidence_folder = None

    def keep_evidence(self, stem):
        """Saves what shows the failure (files whose names start with `stem`, a path without a
        suffix) and returns lines that say what was kept and where. The base keeps nothing."""
        return []

    def evidence_stem(self):
        folder = os.environ.get("FONIKA_E2E_WORK") or self.evidence_folder
        os.makedirs(folder, exist_ok=True)
        # tests.e2e.win32.test_pointer.PointerTest.test_x: test_pointer.PointerTest.test_x
        name = "%s.%s.%s" % (type(self).__module__.rsplit(".", 1)[-1], type(self).__qualname__, self._testMethodName)
        return os.path.join(folder, re.sub(r"[^\w.-]", "_", name))

    def _note_evidence(self, error):
        try:
            lines = self.keep_evidence(self.evidence_stem())
        except Exception as problem:  # the desktop itself may be what failed
            lines = ["nothing could be kept of the failure: %s: %s" % (type(problem).__name__, problem)]
        for line in lines:
            error.add_note("    " + line)

    def run(self, result=None):
        if result is None:
            return super().run()
        super().run(_KeepingEvidence(result, self))
        return result


class _KeepingEvidence:
    """Hands a test's outcomes on to the result, keeping the evidence of a failure first."""

    def __init__(self, result, test):
        self._result = result
        self._test = test

    def __getattr__(self, name):
        return getattr(self._result, name)

    def addFailure(self, test, err):
        self._test._note_evidence(err[1])
        self._result.addFailure(test, err)

    def addError(self, test, err):
        self._test._note_evidence(err[1])
        self._result.addError(test, err)

    def addSubTest(self, test, subtest, err):
        if err is not None and not issubclass(err[0], unittest.SkipTest):
            self._test._note_evidence(err[1])
        self._result.addSubTest(test, subtest, err)
