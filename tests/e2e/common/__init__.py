"""What both programs' end-to-end tests share: the chart and its frames, the settings file, sound,
the X desktop, waiting, the test case and the runner."""
