// The hot-spot tables and the hit search: a wrong rectangle means the pointer plays the wrong
// symbol, or nothing, or a frame drawn off its tile.
#include "program/hot_spots.h"

#include <gtest/gtest.h>

#include <vector>

namespace fonika {
namespace {

HotSpotTables builtTables() {
    HotSpotTables t;
    buildHotSpots(t);
    return t;
}

TEST(BuildHotSpots, SymbolTilesFormTheChartGrid) {
    // top, left of the first tile of each row, cell count and height, as the chart picture lays
    // them out with a horizontal pitch of 38 pixels.
    struct Row {
        std::int32_t firstIndex, cells, top, height;
    };
    const std::vector<Row> rows = {{1, 8, 116, 33},  {9, 3, 150, 33},  {12, 8, 195, 33},
                                   {20, 3, 229, 33}, {23, 6, 263, 33}, {29, 5, 327, 37},
                                   {34, 7, 369, 37}, {41, 8, 412, 37}};
    const HotSpotTables t = builtTables();
    ASSERT_EQ(t.symbolSpots.size(), 48U);
    std::int32_t expectedIndex = 1;
    for (const Row& row : rows) {
        ASSERT_EQ(row.firstIndex, expectedIndex);
        for (std::int32_t c = 0; c < row.cells; ++c, ++expectedIndex) {
            const HotSpot want{row.top, 157 + 38 * c, 37, row.height};
            EXPECT_EQ(t.symbolSpots[static_cast<std::size_t>(expectedIndex - 1)], want)
                << "symbol " << expectedIndex;
        }
    }
    EXPECT_EQ(expectedIndex, 49);
    // Spot checks of the right and bottom edges against the chart's printed values.
    const HotSpot& h = t.symbolSpots[7];  // h
    EXPECT_EQ(h.left + h.width, 460);
    EXPECT_EQ(h.top + h.height, 149);
    const HotSpot& ua = t.symbolSpots[47];  // uə
    EXPECT_EQ(ua.left + ua.width, 460);
    EXPECT_EQ(ua.top + ua.height, 449);
}

TEST(BuildHotSpots, CategoryLabels) {
    const HotSpotTables t = builtTables();
    const std::vector<HotSpot> want = {{122, 3, 39, 92},  {140, 56, 88, 24}, {214, 56, 88, 24},
                                       {329, 3, 39, 92},  {332, 56, 88, 24}, {375, 56, 88, 24},
                                       {418, 56, 88, 24}};
    EXPECT_EQ(t.categorySpots, want);
}

TEST(BuildHotSpots, NoTwoSpotsShareAPixel) {
    const HotSpotTables t = builtTables();
    std::vector<HotSpot> all = t.symbolSpots;
    all.insert(all.end(), t.categorySpots.begin(), t.categorySpots.end());
    for (std::size_t a = 0; a < all.size(); ++a) {
        for (std::size_t b = a + 1; b < all.size(); ++b) {
            const HotSpot& p = all[a];
            const HotSpot& q = all[b];
            const bool apartX = p.left + p.width < q.left || q.left + q.width < p.left;
            const bool apartY = p.top + p.height < q.top || q.top + q.height < p.top;
            EXPECT_TRUE(apartX || apartY) << "spots " << a + 1 << " and " << b + 1 << " overlap";
        }
    }
}

TEST(SpotContains, AllFourEdgesAreInclusive) {
    const HotSpot spot{116, 157, 37, 33};
    struct Point {
        std::int32_t x, y;
        bool inside;
    };
    for (const Point& p : std::vector<Point>{{157, 116, true}, {194, 149, true}, {157, 149, true},
                                             {194, 116, true}, {156, 116, false}, {195, 116, false},
                                             {157, 115, false}, {157, 150, false}, {175, 130, true},
                                             {-2147483647 - 1, 130, false}, {2147483647, 130, false},
                                             {175, 2147483647, false}}) {
        EXPECT_EQ(spotContains(p.x, p.y, spot), p.inside) << p.x << "," << p.y;
    }
}

TEST(FindHotSpot, PointsOnTheChart) {
    const HotSpotTables t = builtTables();
    struct Case {
        std::int32_t x, y;
        SpotHit hit;
    };
    const SpotKind S = SpotKind::symbol;
    const SpotKind C = SpotKind::category;
    const std::vector<Case> cases = {
        {157, 116, {S, 1}},  {194, 149, {S, 1}},  {195, 149, {S, 2}},  {194, 150, {S, 9}},
        {460, 116, {S, 8}},  {461, 116, {}},      {160, 190, {}},      {160, 366, {}},
        {3, 122, {C, 1}},    {42, 214, {C, 1}},   {56, 214, {C, 3}},   {100, 190, {}},
        {300, 20, {}},       {300, 150, {}},      {175, 180, {S, 9}},  {460, 449, {S, 48}},
        {200, 440, {S, 42}}, {100, 430, {C, 7}},  {20, 421, {C, 4}},   {20, 422, {}},
        {-1, -1, {}},        {100000, 100000, {}}, {-100000, 130, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findHotSpot(t, c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(FindHotSpot, EmptyTablesHitNothing) {
    EXPECT_EQ(findHotSpot(HotSpotTables{}, 157, 116), SpotHit{});
}

}  // namespace
}  // namespace fonika
