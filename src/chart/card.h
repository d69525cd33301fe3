// The information card: placed beside the pointer so that it stays on the screen, shown, and
// hidden again by its own events. The card is never shown by the read-aloud.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace fonika {

// The distance between the pointer and the nearest corner of the card, on both axes, in design
// pixels (50 screen pixels at 96 dpi, 75 at 144).
inline constexpr std::int32_t cardOffset = 50;

// Sets the card picture of phoneme i, places the card 50 pixels (scaled with the screen under the
// pointer) right of and below the pointer, or on the other side of the pointer on an axis where it
// would overflow the primary screen, and shows it (which gives it the keyboard focus).
void showCard(Program& program, std::int32_t index);

// The events of the card window.
bool onCardCloseRequested(Program& program);  // hides the card and refuses the close: false
void onCardLostFocus(Program& program);       // hides it unless keepCardOnce; clears keepCardOnce
void onCardLeftPress(Program& program);       // drags the card with the pointer
void onCardRightPress(Program& program);      // hides it

}  // namespace fonika
