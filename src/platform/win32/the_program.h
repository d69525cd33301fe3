// The one program that the window procedures serve, and the work that its start leaves for later.
// Implements: a process-wide pointer to the program state, bound by main() for the life of the
// message loop, so that a window procedure can turn a message into a call of the core. A queue of
// start-up work that can wait until the main window is on the screen (the program icon, the
// notification icon, opening the sound device): the main window runs it when the message loop
// handles the first message, which the window posts itself when it is made.
// Does not: own the program; a procedure that runs while nothing is bound does no core call.
#pragma once

#include <functional>

#include "program/program.h"

namespace fonika::win32 {

void bindProgram(Program* program);
Program* boundProgram();

// Runs `task` once the message loop has begun, or at once when it has.
void whenWindowIsUp(std::function<void()> task);
// The message loop has begun: the tasks queued so far run, in the order they were queued.
void windowIsUp();

}  // namespace fonika::win32
