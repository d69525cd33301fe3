"""The chart, the about-window pictures and the icon: the hot-spot table, the pinned drawing
libraries, the generators and the chart check."""
