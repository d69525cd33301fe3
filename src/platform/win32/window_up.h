// The start-up work that can wait until the main window is on the screen.
// Implements: a queue of tasks (the program icon, opening the sound device) that the main window
// runs when the message loop handles the first message, which the window posts itself when it is
// made.
// Does not: reach the program; the adapters that report events are given the program's binding
// (program/program.h) when they are made.
#pragma once

#include <functional>

namespace fonika::win32 {

// Runs `task` once the message loop has begun, or at once when it has.
void whenWindowIsUp(std::function<void()> task);
// The message loop has begun: the tasks queued so far run, in the order they were queued.
void windowIsUp();

}  // namespace fonika::win32
