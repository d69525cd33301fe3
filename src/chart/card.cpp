#include "chart/card.h"

#include "chart/catalogue.h"

namespace fonika {

void showCard(Program& program, std::int32_t index) {
    CardWindowPort& card = program.ports.cardWindow;
    const ScreenPort& screen = program.ports.screen;
    card.setPicture(phonemeCard(index));

    const std::int32_t x = screen.cursorScreenX();
    const std::int32_t y = screen.cursorScreenY();
    const Size cardSize = card.outerSize();
    // The 50 pixels grow with the screen under the pointer, as the card itself does.
    const std::int32_t offset = screen.scaleAtCursor().toScreen(cardOffset);
    // 64-bit sums: a huge pointer position cannot overflow the tests. Both tests are strict, so a
    // card that would end exactly on the screen edge keeps its place.
    const bool overflowsRight =
        std::int64_t{x} + offset + cardSize.width > std::int64_t{screen.screenWidth()};
    const bool overflowsDown =
        std::int64_t{y} + offset + cardSize.height > std::int64_t{screen.screenHeight()};
    const std::int32_t left = overflowsRight ? x - offset - cardSize.width : x + offset;
    const std::int32_t top = overflowsDown ? y - offset - cardSize.height : y + offset;

    card.move(left, top);
    card.show();
}

bool onCardCloseRequested(Program& program) {
    program.ports.cardWindow.hide();
    return false;
}

void onCardLostFocus(Program& program) {
    if (!program.keepCardOnce) program.ports.cardWindow.hide();
    program.keepCardOnce = false;
}

void onCardLeftPress(Program& program) { program.ports.cardWindow.dragWithPointer(); }

void onCardRightPress(Program& program) { program.ports.cardWindow.hide(); }

}  // namespace fonika
