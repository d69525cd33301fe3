// A program with its hot spots built and its card window loaded, as after start-up, with the call
// record cleared.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "chart/pointer.h"
#include "support/fake_platform.h"

namespace fonika::test {

class ChartFixture : public ::testing::Test {
protected:
    void SetUp() override {
        buildHotSpots(program.spots);
        fake.main.load();
        fake.card.load();
        fake.calls.clear();
    }

    // A point well inside the tile of phoneme i, or the label of category k.
    static std::pair<std::int32_t, std::int32_t> centre(const HotSpot& s) {
        return {s.left + s.width / 2, s.top + s.height / 2};
    }
    std::pair<std::int32_t, std::int32_t> symbol(std::int32_t i) const {
        return centre(program.spots.symbolSpots[static_cast<std::size_t>(i - 1)]);
    }
    std::pair<std::int32_t, std::int32_t> category(std::int32_t k) const {
        return centre(program.spots.categorySpots[static_cast<std::size_t>(k - 1)]);
    }

    void hoverSymbol(std::int32_t i, std::int32_t keys = 0) {
        const auto [x, y] = symbol(i);
        onChartPointerMoved(program, x, y, keys);
    }
    void pressSymbol(std::int32_t i, std::int32_t keys = 0) {
        const auto [x, y] = symbol(i);
        onChartLeftPressed(program, x, y, keys);
    }
    void releaseSymbol(std::int32_t i) {
        const auto [x, y] = symbol(i);
        onChartLeftReleased(program, x, y, 0);
    }
    void hoverEmpty() { onChartPointerMoved(program, 300, 20, 0); }  // the chart's heading
    void pressCategory(std::int32_t k) {
        const auto [x, y] = category(k);
        onChartLeftPressed(program, x, y, 0);
    }
    void hoverCategory(std::int32_t k) {
        const auto [x, y] = category(k);
        onChartPointerMoved(program, x, y, 0);
    }

    std::vector<std::string> plays() const { return fake.log.startingWith("play"); }

    TestProgram t;
    FakePlatform& fake = t.fake;
    Program& program = t.program;
};

}  // namespace fonika::test
