// The end of the user's session, as a close request to the main window (which saves the settings).
//   + the session manager's commit-data request (XSMP)
//   + SIGTERM and SIGHUP, which a session or the system sends at log-off and shut-down; the signal
//     handler only wakes the event loop (a pipe), the close runs on the window thread
//   - SIGKILL and a lost X connection end the program without saving, as a killed process does
#pragma once

namespace fonika::qt {

class MainWindow;

void closeAtSessionEnd(MainWindow& mainWindow);

}  // namespace fonika::qt
