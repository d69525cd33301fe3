#include "platform/win32/display_scale.h"

#include "platform/win32/system_library.h"

namespace fonika::win32 {

namespace {

// The values of the system's awareness constants, which older headers lack.
const HANDLE perMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));  // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2
constexpr int processPerMonitorDpiAware = 2;                                          // PROCESS_PER_MONITOR_DPI_AWARE
constexpr int monitorEffectiveDpi = 0;                                                 // MDT_EFFECTIVE_DPI

using SetProcessDpiAwarenessContextFunction = BOOL(WINAPI*)(HANDLE);
using SetProcessDpiAwarenessFunction = HRESULT(WINAPI*)(int);
using SetProcessDpiAwareFunction = BOOL(WINAPI*)();
using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
using GetDpiForSystemFunction = UINT(WINAPI*)();
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

// XP to 8: one scale for every screen, the system's.
DisplayScale systemScale() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen != nullptr) ReleaseDC(nullptr, screen);
    return DisplayScale{dpi};
}

DisplayScale scaleOfMonitor(HMONITOR monitor) {
    static const auto dpiForMonitor = systemFunction<GetDpiForMonitorFunction>(L"shcore.dll", "GetDpiForMonitor");
    UINT x = 0;
    UINT y = 0;
    if (dpiForMonitor != nullptr && monitor != nullptr && SUCCEEDED(dpiForMonitor(monitor, monitorEffectiveDpi, &x, &y))) {
        return DisplayScale{static_cast<std::int32_t>(y)};
    }
    return systemScale();
}

}  // namespace

void becomeDpiAware() {
    // The first of these that the system has; a call that fails because the manifest has already
    // made the process aware changes nothing.
    if (const auto setContext =
            systemFunction<SetProcessDpiAwarenessContextFunction>(L"user32.dll", "SetProcessDpiAwarenessContext")) {
        setContext(perMonitorAwareV2);
        return;
    }
    if (const auto setAwareness = systemFunction<SetProcessDpiAwarenessFunction>(L"shcore.dll", "SetProcessDpiAwareness")) {
        setAwareness(processPerMonitorDpiAware);
        return;
    }
    if (const auto setAware = systemFunction<SetProcessDpiAwareFunction>(L"user32.dll", "SetProcessDPIAware")) {
        setAware();
    }
}

DisplayScale scaleOfWindow(HWND window) {
    static const auto dpiForWindow = systemFunction<GetDpiForWindowFunction>(L"user32.dll", "GetDpiForWindow");
    if (dpiForWindow != nullptr && window != nullptr) {
        const UINT dpi = dpiForWindow(window);
        if (dpi != 0) return DisplayScale{static_cast<std::int32_t>(dpi)};
    }
    return window != nullptr ? scaleOfMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST)) : systemScale();
}

DisplayScale scaleAtPoint(POINT point) { return scaleOfMonitor(MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST)); }

DisplayScale scaleOfPrimaryScreen() {
    // The system's scale is the primary screen's (Windows 10 1607 and later say so without loading
    // shcore, which would cost the start).
    static const auto dpiForSystem = systemFunction<GetDpiForSystemFunction>(L"user32.dll", "GetDpiForSystem");
    if (dpiForSystem != nullptr) return DisplayScale{static_cast<std::int32_t>(dpiForSystem())};
    return scaleAtPoint(POINT{0, 0});
}

}  // namespace fonika::win32
