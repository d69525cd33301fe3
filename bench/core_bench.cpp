// The costs on the program's hot paths: one pointer event (every mouse move over the chart runs
// it) and the mixing of one 10 ms buffer of output.
#include <benchmark/benchmark.h>

#include <vector>

#include "chart/catalogue.h"
#include "chart/pointer.h"
#include "null_platform.h"
#include "mixer/mixer.h"

namespace fonika::bench {
namespace {

// The common case: the pointer moves inside the spot it is already over. Only the hit search and
// the pointer-shape check run.
void BM_HoverInsideTheSameSpot(benchmark::State& state) {
    NullPlatform platform;
    Program program(platform.ports());
    buildHotSpots(program.spots);
    onChartPointerMoved(program, 440, 430, 0);  // symbol 48, the last one the search reaches
    std::int32_t x = 440;
    for (auto _ : state) {
        x = x == 440 ? 441 : 440;
        onChartPointerMoved(program, x, 430, 0);
        benchmark::DoNotOptimize(program.lastSpotIndex);
    }
}
BENCHMARK(BM_HoverInsideTheSameSpot);

// A hover over empty chart area: the search misses all 55 spots and the panel is cleared.
void BM_HoverOverEmptyArea(benchmark::State& state) {
    NullPlatform platform;
    Program program(platform.ports());
    buildHotSpots(program.spots);
    for (auto _ : state) {
        onChartPointerMoved(program, 300, 20, 0);
        benchmark::DoNotOptimize(program.lastSpotIndex);
    }
}
BENCHMARK(BM_HoverOverEmptyArea);

// Ten milliseconds of output (480 frames at 48 kHz) with four clips sounding, each 22050 Hz 16-bit
// as every clip is.
void BM_MixTenMillisecondsOfFourClips(benchmark::State& state) {
    Mixer mixer;
    std::vector<std::int16_t> out(480);
    // Four long clips (the longest is over 2 s), restarted together whenever the shortest ends,
    // which is rare enough not to count.
    const std::int32_t clips[] = {2, 19, 24, 28};
    auto restart = [&] {
        mixer.stopAllClips();
        for (std::int32_t i : clips) mixer.playClip(phonemeClip(i));
    };
    restart();
    std::size_t pulled = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(mixer.pull(out.data(), out.size()));
        if (++pulled % 40 == 0) restart();  // every 0.4 s of output: all four still sound
    }
}
BENCHMARK(BM_MixTenMillisecondsOfFourClips);

}  // namespace
}  // namespace fonika::bench

BENCHMARK_MAIN();
