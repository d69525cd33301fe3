// The one program that the window procedures serve.
// Implements: a process-wide pointer to the program state, bound by main() for the life of the
// message loop, so that a window procedure can turn a message into a call of the core.
// Does not: own the program; a procedure that runs while nothing is bound does no core call.
#pragma once

#include "app/program.h"

namespace fonika::win32 {

void bindProgram(Program* program);
Program* boundProgram();

}  // namespace fonika::win32
