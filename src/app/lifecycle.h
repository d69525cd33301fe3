// Start-up and the main window's life: the start-up sequence, the creation handler with its fixed
// order of steps, the hidden start requested by the argument "隐藏", and the close handler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"
#include "settings/start_with_system.h"

namespace fonika {

// Splits a Windows command line into its arguments after the program path. The path is skipped (a
// path that begins with a double quote ends at the next double quote, otherwise at the first
// space); then, repeatedly, characters below "!" are skipped, a double-quoted run becomes one
// argument without its quotes, and any other run ends before a space, control character or double
// quote. Multi-byte characters stay whole.
std::vector<std::string> splitCommandLine(std::string_view commandLine);

// True when the first argument is exactly "隐藏" (byte for byte, no trimming).
bool isHiddenStart(const std::vector<std::string>& arguments);

// The whole program: loads the main window, runs its creation handler and then the message loop.
// Returns the exit code, 0.
int runProgram(Program& program);

// The main window's creation handler:
//   1. fetch the command-line arguments;       5. load the card window hidden;
//   2. fit the window to the 530 x 459 chart;  6. show the notification icon;
//   3. build the hot spots;                     7. show the window unless started hidden.
//   4. load the settings;
void onMainWindowCreated(Program& program);

// The main window's close request (close box, Alt+F4, Esc while Esc closes, log-off): saves the
// settings and lets the close proceed (true). The platform then destroys the window and the
// windows it owns, and the program ends when no window is left.
bool onMainWindowCloseRequested(Program& program);

// The main window is being destroyed (after an allowed close, or when the program exits): the
// notification icon goes first, before the platform's own teardown of the window.
void onMainWindowGoing(Program& program);

}  // namespace fonika
