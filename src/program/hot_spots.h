// The hot spots: the rectangles of the chart picture's 48 symbol tiles and 7 category labels, in
// chart-panel pixels. The program knows where the symbols are only through these tables.
#pragma once

#include <cstdint>
#include <vector>

namespace fonika {

// A rectangle whose edges all belong to it: it covers x = left .. left + width and
// y = top .. top + height, that is (width + 1) x (height + 1) pixels.
struct HotSpot {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const HotSpot&, const HotSpot&) = default;
};

// Entry i of symbolSpots (stored at [i - 1]) is the tile of phoneme index i; entry k of
// categorySpots is the label of category k. Filled once, when the main window is created.
struct HotSpotTables {
    std::vector<HotSpot> symbolSpots;
    std::vector<HotSpot> categorySpots;
};

// Appends the 48 symbol tiles (laid out as the chart's grid) and then the 7 category labels.
void buildHotSpots(HotSpotTables& tables);

// True when (x, y) lies in the spot, edges included.
bool spotContains(std::int32_t x, std::int32_t y, const HotSpot& spot);

enum class SpotKind { none, symbol, category };

struct SpotHit {
    SpotKind kind = SpotKind::none;
    std::int32_t index = 0;  // 1-based within its table; 0 when nothing was hit

    friend bool operator==(const SpotHit&, const SpotHit&) = default;
};

// The symbols are searched first, from 1 to 48, and only when none holds the point the categories,
// from 1 to 7; the first spot that holds the point is the hit.
SpotHit findHotSpot(const HotSpotTables& tables, std::int32_t x, std::int32_t y);

}  // namespace fonika
