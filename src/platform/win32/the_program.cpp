#include "platform/win32/the_program.h"

namespace fonika::win32 {

namespace {
Program* theProgram = nullptr;
}  // namespace

void bindProgram(Program* program) { theProgram = program; }

Program* boundProgram() { return theProgram; }

}  // namespace fonika::win32
