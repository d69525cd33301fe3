"""The tests of Fonika that run in Python: the end-to-end tests of both programs (tests.e2e)."""
