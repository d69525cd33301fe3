// Everything the user does with the pointer on the chart panel ends up in handlePointer: it finds
// the hot spot under the pointer, draws the highlight frame, plays the symbol and shows its card as
// the settings allow, starts a category read-aloud, sets the pointer shape, and clears everything
// when the pointer is over no hot spot.
#pragma once

#include <cstdint>

#include "program/program.h"

namespace fonika {

enum class PointerMode : std::int32_t { hover = 0, press = 1, release = 2 };

inline constexpr Colour pressFrameColour{255, 255, 0};  // the shrinking press animation
inline constexpr Colour frameColour{255, 0, 0};         // hover and release frames

// What a pointer event on a symbol may do, as the settings of its kind say (hover or click).
struct PointerRules {
    bool sound = false;           // play the symbol's clip
    bool card = false;            // show the symbol's card
    bool ctrlMutesSound = false;  // ... but not the sound while Ctrl alone is held
    bool ctrlMutesCard = false;   // ... nor the card
};

// The rules for a hover (the 移过时 settings) or a press (the 点击时 settings), read from the
// menu's check marks now. A release plays and shows nothing.
PointerRules pointerRulesFor(const MenuTree& menu, PointerMode mode);

void handlePointer(Program& program, std::int32_t x, std::int32_t y, PointerMode mode,
                   std::int32_t keyState, const PointerRules& rules);

// The highlight of one spot: the yellow press animation for PointerMode::press (five 10 ms steps
// shrinking toward the centre, then a 2 x 2 square), the plain red frame otherwise.
void highlightSpot(Program& program, const HotSpot& spot, PointerMode mode);

// Clears the panel and outlines the spot with the current pen.
void drawSpotFrame(Program& program, const HotSpot& spot);

// The events of the chart panel; each reads the settings (the menu's check marks) at the moment of
// the event. Coordinates are panel pixels, the key state the keyCtrl/keyShift/keyAlt bits.
void onChartPointerMoved(Program& program, std::int32_t x, std::int32_t y, std::int32_t keyState);
void onChartLeftPressed(Program& program, std::int32_t x, std::int32_t y, std::int32_t keyState);
void onChartLeftReleased(Program& program, std::int32_t x, std::int32_t y, std::int32_t keyState);
// A right press opens the context menu: onChartRightPressed (app/commands.h).

}  // namespace fonika
