// What the exe needs from the system that Windows XP's kernel32 lacks, reached without an import
// so that XP loads the exe.
// Implements: GetTickCount64, which the C++ runtime's thread library (the static winpthread, for
// its timed waits) imports from kernel32. Its import pointer is defined here, so the linker takes
// none from kernel32; it points at a function of ours that calls the system's GetTickCount64
// where there is one (Vista and later, looked up once) and otherwise counts on from GetTickCount,
// which wraps every 49.7 days, adding 2^32 at each wrap it sees.
// Does not: serve calls of the program's own code (which uses none of these).
#include <windows.h>

#include <atomic>
#include <cstdint>

namespace {

ULONGLONG WINAPI tickCount64() {
    using TickCount64 = ULONGLONG(WINAPI*)();
    static const auto system = reinterpret_cast<TickCount64>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetTickCount64")));
    if (system != nullptr) return system();
    // The last value handed out: a wrap shows as a 32-bit count below the last one's.
    static std::atomic<std::uint64_t> last{0};
    std::uint64_t previous = last.load();
    for (;;) {
        std::uint64_t now = (previous & ~0xFFFFFFFFull) | GetTickCount();
        if (now < previous) now += 1ull << 32;
        if (last.compare_exchange_weak(previous, now)) return now;
    }
}

}  // namespace

// The import pointer by its linker name (the i686 name of a stdcall function without arguments).
extern "C" {
ULONGLONG(WINAPI* fonikaTickCount64Import)() __asm__("__imp__GetTickCount64@0") = tickCount64;
}
