// The category read-aloud: a press on a category label reads every symbol of the category, one per
// second, highlighting each in turn. It runs on the window thread inside the press handler and
// keeps the program responsive by processing pending messages while it waits; a symbol sound, a
// press on another category or the main window's closing ends it.
#pragma once

#include <cstdint>
#include <string_view>

#include "program/program.h"

namespace fonika {

// Reads the phoneme indices of the list text aloud and returns when the run has ended (completed,
// stopped through readAloudStop, or the main window gone: then at once, within the current wait).
// readAloudStop is true afterwards.
void readCategory(Program& program, std::string_view listText);

// Waits at least `milliseconds` in nominal 10 ms steps, processing pending messages before each
// step; the steps are counted, not timed, so work done inside a step lengthens the wait. Once the
// main window has closed it returns at once: the program is ending.
void pumpDelay(Program& program, std::int64_t milliseconds);

}  // namespace fonika
