"""The GBK table of the settings-file code."""
