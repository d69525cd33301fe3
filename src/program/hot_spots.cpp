#include "program/hot_spots.h"

#include <array>

namespace fonika {

namespace {

struct TileRow {
    std::int32_t top;     // 0: directly below the previous row of the same block
    std::int32_t height;  // 33 for consonant rows, 37 for vowel rows
    std::int32_t cells;
};

constexpr std::int32_t firstTileLeft = 157;
constexpr std::int32_t tileWidth = 37;

// Rows in phoneme order. The voiceless block (1-11) and the voiced block (12-28) have rows that
// follow each other at a pitch of 34 pixels; every other row starts at its own top.
constexpr std::array<TileRow, 8> tileRows = {{
    {116, 33, 8},  // p t k f θ s ʃ h
    {0, 33, 3},    // tʃ ts tr
    {195, 33, 8},  // b d g v ð z ʒ r
    {0, 33, 3},    // dʒ dz dr
    {0, 33, 6},    // j w m n ŋ l
    {327, 37, 5},  // iː əː ɑː ɔː uː
    {369, 37, 7},  // i e æ ə ʌ ɔ u
    {412, 37, 8},  // ei ai ɔi əu au iə ɛə uə
}};

constexpr std::array<HotSpot, 7> categoryLabels = {{
    {122, 3, 39, 92},   // 辅音, the tall badge left of the consonant box
    {140, 56, 88, 24},  // 清辅音
    {214, 56, 88, 24},  // 浊辅音
    {329, 3, 39, 92},   // 元音, the tall badge left of the vowel box
    {332, 56, 88, 24},  // 长元音
    {375, 56, 88, 24},  // 短元音
    {418, 56, 88, 24},  // 双元音
}};

}  // namespace

void buildHotSpots(HotSpotTables& tables) {
    HotSpot cell;
    for (const TileRow& row : tileRows) {
        cell.top = row.top != 0 ? row.top : cell.top + cell.height + 1;
        cell.left = firstTileLeft;
        cell.width = tileWidth;
        cell.height = row.height;
        tables.symbolSpots.push_back(cell);
        for (std::int32_t i = 1; i < row.cells; ++i) {
            cell.left = cell.left + cell.width + 1;
            tables.symbolSpots.push_back(cell);
        }
    }
    for (const HotSpot& label : categoryLabels) tables.categorySpots.push_back(label);
}

bool spotContains(std::int32_t x, std::int32_t y, const HotSpot& spot) {
    // The right and bottom edges are compared in double precision with a small tolerance, which
    // for integer points means x <= left + width and y <= top + height.
    constexpr double tolerance = 0.0000001;
    if (x < spot.left) return false;
    if (static_cast<double>(x) - (static_cast<double>(spot.left) + spot.width) > tolerance) return false;
    if (y < spot.top) return false;
    if (static_cast<double>(y) - (static_cast<double>(spot.top) + spot.height) > tolerance) return false;
    return true;
}

SpotHit findHotSpot(const HotSpotTables& tables, std::int32_t x, std::int32_t y) {
    for (std::size_t i = 0; i < tables.symbolSpots.size(); ++i) {
        if (spotContains(x, y, tables.symbolSpots[i])) {
            return {SpotKind::symbol, static_cast<std::int32_t>(i + 1)};
        }
    }
    for (std::size_t k = 0; k < tables.categorySpots.size(); ++k) {
        if (spotContains(x, y, tables.categorySpots[k])) {
            return {SpotKind::category, static_cast<std::int32_t>(k + 1)};
        }
    }
    return {};
}

}  // namespace fonika
