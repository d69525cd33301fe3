#include "settings/start_with_system.h"

namespace fonika {

StartEntry startEntryFor(Program& program) {
    const ProcessPort& process = program.ports.process;
    StartEntry entry;
    entry.name = std::string(startEntryName);
    entry.executablePath =
        process.executableDirectory() + process.pathSeparator() + process.executableFileName();
    entry.argument = std::string(hiddenStartArgument);
    return entry;
}

void applyStartWithSystem(Program& program) {
    const StartEntry entry = startEntryFor(program);
    if (program.menu.menuStartWithSystem.checked) {
        if (const Problem problem = program.ports.startEntry.writeStartEntry(entry)) {
            program.ports.process.reportProblem("Fonika: the start entry was not written: " + *problem + ".");
        }
    } else if (const Problem problem = program.ports.startEntry.removeStartEntry(entry)) {
        program.ports.process.reportProblem("Fonika: the start entry was not removed: " + *problem + ".");
    }
}

}  // namespace fonika
