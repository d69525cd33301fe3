#include "chart/read_aloud.h"

#include "chart/catalogue.h"
#include "chart/pointer.h"

namespace fonika {

void readCategory(Program& program, std::string_view listText) {
    const std::vector<std::int32_t> indices = parseIndexList(listText);
    program.readAloudStop = false;
    for (const std::int32_t i : indices) {
        // A run begun after the window closed (a press queued before the close) reads nothing.
        if (!program.ports.mainWindow.exists()) break;
        // The fixed lists hold only 1..48; anything else is passed over rather than read.
        if (i < 1 || i > static_cast<std::int32_t>(program.spots.symbolSpots.size())) continue;
        const HotSpot spot = program.spots.symbolSpots[static_cast<std::size_t>(i - 1)];
        highlightSpot(program, spot, PointerMode::press);
        highlightSpot(program, spot, PointerMode::release);
        // No stop first: a clip longer than the wait still sounds when the next one starts.
        playPhoneme(program.mixer, i);
        pumpDelay(program, 1000);
        if (program.readAloudStop) break;
        if (!program.ports.mainWindow.exists()) break;
    }
    program.readAloudStop = true;
}

void pumpDelay(Program& program, std::int64_t milliseconds) {
    for (std::int64_t counter = 0; counter < milliseconds; counter += 10) {
        program.ports.loop.processPendingMessages();
        // The window closed during this step: nothing is left to wait for, and every step more
        // would hold up the end of the program.
        if (!program.ports.mainWindow.exists()) return;
        program.ports.loop.sleepMs(10);
    }
}

}  // namespace fonika
