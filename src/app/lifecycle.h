// Start-up and the main window's life: the start-up sequence, the creation handler with its fixed
// order of steps, the hidden start requested by the argument "隐藏", and the close handler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "program/program.h"
#include "settings/start_with_system.h"

namespace fonika {

// True when the first argument is exactly "隐藏" (byte for byte, no trimming).
bool isHiddenStart(const std::vector<std::string>& arguments);

// The exit code of a start whose main window could not be made.
inline constexpr int noWindowExitCode = 1;

// The whole program: loads the main window, runs its creation handler and then the message loop,
// and returns the loop's exit code. When the main window cannot be made it says so (a fatal
// problem) and returns noWindowExitCode at once, without a loop that would wait for ever.
// A later start while another copy runs makes no window: it asks the first copy to bring its
// window to the front (unless started hidden, "隐藏", which has nothing to show) and returns 0.
int runProgram(Program& program);

// Another start of the program while this copy runs (not hidden): the main window comes to the
// front, restored, as when the user asks for it.
void onLaterCopyStarted(Program& program);

// The main window's creation handler, its steps in this order: fetch the command-line arguments;
// fit the window to the 530 x 459 chart; build the hot spots; load the settings; load the card
// window hidden (unless it exists); show the notification icon; show the window unless started
// hidden ("隐藏").
void onMainWindowCreated(Program& program);

// The main window is now on a screen of another scale, and so is its chart panel: the window is
// fitted to the panel again (its frame has changed with the screen too), keeping its top-left
// corner.
void onMainWindowRescaled(Program& program);

// The main window's close request (close box, Alt+F4, Esc while Esc closes, log-off): saves the
// settings and lets the close proceed (true). The platform then destroys the window and the
// windows it owns, and the program ends when no window is left.
bool onMainWindowCloseRequested(Program& program);

// The main window is being destroyed (after an allowed close, or when the program exits): the
// notification icon goes first, before the platform's own teardown of the window.
void onMainWindowGoing(Program& program);

}  // namespace fonika
