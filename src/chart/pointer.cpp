#include "chart/pointer.h"

#include "chart/card.h"
#include "chart/catalogue.h"
#include "chart/read_aloud.h"

namespace fonika {

namespace {

constexpr std::int32_t truncate(double value) { return static_cast<std::int32_t>(value); }

bool ctrlAlone(std::int32_t keyState) { return keyState == keyCtrl; }

}  // namespace

void drawSpotFrame(Program& program, const HotSpot& spot) {
    ChartPanelPort& panel = program.ports.chartPanel;
    panel.clear();
    panel.drawRectangle(spot.left, spot.top, spot.left + spot.width, spot.top + spot.height);
}

void highlightSpot(Program& program, const HotSpot& spot, PointerMode mode) {
    ChartPanelPort& panel = program.ports.chartPanel;
    HotSpot copy = spot;
    if (mode != PointerMode::press) {
        panel.setPenColour(frameColour);
        drawSpotFrame(program, copy);
        return;
    }
    // The press animation blocks the thread (sleeps without processing messages).
    panel.setPenColour(pressFrameColour);
    drawSpotFrame(program, copy);
    const std::int32_t dw = spot.width / 5;
    const std::int32_t dh = spot.height / 5;
    for (std::int32_t k = 1; k <= 5; ++k) {
        program.ports.loop.sleepMs(10);
        copy.left = truncate(spot.left + (dw / 2.0) * k);
        copy.top = truncate(spot.top + (dh / 2.0) * k);
        copy.width = truncate(static_cast<double>(spot.width) - static_cast<double>(dw) * k);
        copy.height = truncate(static_cast<double>(spot.height) - static_cast<double>(dh) * k);
        drawSpotFrame(program, copy);
    }
    copy.left = truncate(spot.left + spot.width / 2.0 - 1);
    copy.top = truncate(spot.top + spot.height / 2.0 - 1);
    copy.width = 2;
    copy.height = 2;
    program.ports.loop.sleepMs(10);
    drawSpotFrame(program, copy);
}

PointerRules pointerRulesFor(const MenuTree& m, PointerMode mode) {
    switch (mode) {
    case PointerMode::hover:
        return {m.menuHoverSound.checked, m.menuHoverPopup.checked, m.menuHoverSoundCtrlIgnore.checked,
                m.menuHoverPopupCtrlIgnore.checked};
    case PointerMode::press:
        return {m.menuClickSound.checked, m.menuClickPopup.checked, m.menuClickSoundCtrlIgnore.checked,
                m.menuClickPopupCtrlIgnore.checked};
    case PointerMode::release:
        break;
    }
    return {};
}

void handlePointer(Program& program, std::int32_t x, std::int32_t y, PointerMode mode,
                   std::int32_t keyState, const PointerRules& rules) {
    // An event that was queued before the main window closed finds nothing left to act on; every
    // frame of a burst of presses still on the stack ends at once, so the close is not held up.
    if (!program.ports.mainWindow.exists()) return;
    const SpotHit hit = findHotSpot(program.spots, x, y);
    const bool notHover = mode != PointerMode::hover;  // presses and releases always act

    if (hit.kind == SpotKind::symbol) {
        const std::int32_t i = hit.index;
        const std::int32_t prev = program.lastSpotIndex;
        program.lastSpotIndex = i;
        const HotSpot spot = program.spots.symbolSpots[static_cast<std::size_t>(i - 1)];
        if (notHover || prev != i) highlightSpot(program, spot, mode);
        if (rules.sound && (prev != i || notHover) && !(rules.ctrlMutesSound && ctrlAlone(keyState))) {
            program.readAloudStop = true;
            program.ports.loop.processPendingMessages();
            if (!program.ports.mainWindow.exists()) return;  // closed meanwhile
            program.mixer.stopAllClips();
            playPhoneme(program.mixer, i);
        }
        if (prev == i && mode == PointerMode::press) program.keepCardOnce = true;
        if (rules.card && (prev != i || notHover) && !(rules.ctrlMutesCard && ctrlAlone(keyState))) {
            showCard(program, i);
        }
    } else if (hit.kind == SpotKind::category) {
        const std::int32_t k = hit.index;
        const std::int32_t prev = program.lastSpotIndex;
        program.lastSpotIndex = k;
        const HotSpot spot = program.spots.categorySpots[static_cast<std::size_t>(k - 1)];
        if (mode == PointerMode::press && program.pendingCategory != 0) {
            // Another label press is handling what came in with it before it starts its run: this
            // later press takes its place. A burst of presses reads the last label once, and what
            // queued behind the burst (a close) is reached at once rather than after a run and an
            // animation for every press.
            program.pendingCategory = k;
        } else {
            if (notHover || prev != k) highlightSpot(program, spot, mode);
            if (mode == PointerMode::press) {
                program.readAloudStop = true;
                program.pendingCategory = k;
                program.ports.loop.processPendingMessages();
                const std::int32_t chosen = program.pendingCategory;
                program.pendingCategory = 0;
                if (!program.ports.mainWindow.exists()) return;  // closed meanwhile
                program.mixer.stopAllClips();
                readCategory(program, categoryLists(chosen));
            }
        }
    }

    // The pointer shape follows only now, after a read-aloud started above has returned.
    const PointerShape wanted = hit.kind != SpotKind::none ? PointerShape::hand : PointerShape::arrow;
    if (program.ports.chartPanel.cursor() != wanted) program.ports.chartPanel.setCursor(wanted);

    if (hit.kind == SpotKind::none) {
        program.lastSpotIndex = 0;
        program.ports.chartPanel.clear();
        program.ports.cardWindow.hide();
    }
}

void onChartPointerMoved(Program& program, std::int32_t x, std::int32_t y, std::int32_t keyState) {
    handlePointer(program, x, y, PointerMode::hover, keyState, pointerRulesFor(program.menu, PointerMode::hover));
}

void onChartLeftPressed(Program& program, std::int32_t x, std::int32_t y, std::int32_t keyState) {
    handlePointer(program, x, y, PointerMode::press, keyState, pointerRulesFor(program.menu, PointerMode::press));
}

void onChartLeftReleased(Program& program, std::int32_t x, std::int32_t y, std::int32_t /*keyState*/) {
    handlePointer(program, x, y, PointerMode::release, 0, pointerRulesFor(program.menu, PointerMode::release));
}

}  // namespace fonika
