#include "program/program.h"

#include <cstdio>
#include <cstdlib>

namespace fonika {

void ProgramBinding::unbound() {
    std::fputs("Fonika: an event arrived before the program was made, or after it ended.\n", stderr);
    std::abort();
}

}  // namespace fonika
