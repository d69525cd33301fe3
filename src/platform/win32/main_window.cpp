#include "platform/win32/main_window.h"

#include <string_view>
#include <utility>

#include "app/lifecycle.h"
#include "platform/win32/display_scale.h"
#include "platform/win32/other_copies.h"
#include "platform/win32/resource.h"
#include "platform/win32/system_library.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"

namespace fonika::win32 {

namespace {

constexpr DWORD frameStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
// Posted by the window to itself when it is made: the message loop has begun once it arrives.
constexpr UINT upMessage = WM_APP + 0x100;

// A window that Windows 8 and later keep cloaked (a suspended app's, another virtual desktop's)
// is visible to the API but not on the screen (DwmGetWindowAttribute, Vista's, looked up).
bool isCloaked(HWND window) {
    using GetWindowAttribute = HRESULT(WINAPI*)(HWND, DWORD, PVOID, DWORD);
    constexpr DWORD cloakedAttribute = 14;  // DWMWA_CLOAKED
    static const auto getAttribute = systemFunction<GetWindowAttribute>(L"dwmapi.dll", "DwmGetWindowAttribute");
    DWORD cloaked = 0;
    return getAttribute != nullptr && SUCCEEDED(getAttribute(window, cloakedAttribute, &cloaked, sizeof cloaked)) &&
           cloaked != 0;
}

// The taskbar and the notification area's overflow: the user has just pressed the icon there.
bool isTaskbar(HWND window) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    const std::wstring_view className(name);
    return className == L"Shell_TrayWnd" || className == L"Shell_SecondaryTrayWnd" ||
           className == L"NotifyIconOverflowWindow";
}

HICON loadProgramIcon(HINSTANCE instance, int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(FONIKA_IDI_PROGRAM), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

}  // namespace

MainWindow::MainWindow(HINSTANCE instance, const MainWindowDesign& design, ChartPanel& panel,
                       ProgramBinding& binding)
    : instance_(instance), design_(design), panel_(panel), binding_(binding) {}

MainWindow::~MainWindow() {
    if (bigIcon_ != nullptr) DestroyIcon(bigIcon_);
    if (smallIcon_ != nullptr) DestroyIcon(smallIcon_);
}

void MainWindow::load() {
    registerWindowClass(instance_, {.name = mainWindowClassName, .procedure = windowProc,
                                    .cursor = LoadCursorW(nullptr, IDC_ARROW),
                                    .background = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1),
                                    .style = CS_DBLCLKS});

    // Centred with the nominal size, at the primary screen's scale, on the whole primary screen
    // (not the work area).
    const DisplayScale scale = scaleOfPrimaryScreen();
    const int width = scale.toScreen(design_.nominalOuterSize.width);
    const int height = scale.toScreen(design_.nominalOuterSize.height);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    const std::wstring caption = widen(design_.caption);
    CreateWindowExW(0, mainWindowClassName, caption.c_str(), frameStyle, left, top, width, height, nullptr,
                    nullptr, instance_, this);
    if (hwnd_ == nullptr) return;
    // The small icon now: the caption shows it, and so does the notification icon, which the
    // shell gets before the window shows. The large one (Alt+Tab) once the window is up.
    smallIcon_ = loadProgramIcon(instance_, SM_CXSMICON, SM_CYSMICON);
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    panel_.create(hwnd_);
    whenUp([this] {
        if (!exists()) return;
        bigIcon_ = loadProgramIcon(instance_, SM_CXICON, SM_CYICON);
        SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_));
    });
    PostMessageW(hwnd_, upMessage, 0, 0);
}

bool MainWindow::isVisible() const { return exists() && IsWindowVisible(hwnd_) != FALSE; }

void MainWindow::setVisible(bool visible) {
    if (!exists()) return;
    ShowWindow(hwnd_, visible ? SW_SHOW : SW_HIDE);
}

bool MainWindow::isCovered() const {
    if (!isVisible() || IsIconic(hwnd_)) return false;
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const DWORD self = GetCurrentProcessId();
    for (HWND above = GetWindow(hwnd_, GW_HWNDPREV); above != nullptr; above = GetWindow(above, GW_HWNDPREV)) {
        if (!IsWindowVisible(above) || IsIconic(above)) continue;
        DWORD process = 0;
        GetWindowThreadProcessId(above, &process);
        if (process == self || isTaskbar(above) || isCloaked(above)) continue;  // the card, the menu: ours
        RECT theirs{};
        RECT overlap{};
        if (GetWindowRect(above, &theirs) && IntersectRect(&overlap, &mine, &theirs)) return true;
    }
    return false;
}

void MainWindow::showInFront() {
    if (!exists()) return;
    ShowWindow(hwnd_, IsIconic(hwnd_) ? SW_RESTORE : SW_SHOW);
    BringWindowToTop(hwnd_);
    SetForegroundWindow(hwnd_);
}

void MainWindow::setAlwaysOnTop(bool onTop) {
    if (!exists()) return;
    SetWindowPos(hwnd_, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

Size MainWindow::outerSize() const {
    RECT r{};
    if (exists()) GetWindowRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

Size MainWindow::clientSize() const {
    RECT r{};
    if (exists()) GetClientRect(hwnd_, &r);
    return {r.right - r.left, r.bottom - r.top};
}

void MainWindow::setOuterSize(Size size) {
    if (!exists()) return;
    SetWindowPos(hwnd_, nullptr, 0, 0, size.width, size.height,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void MainWindow::whenUp(std::function<void()> task) {
    if (up_) {
        task();
        return;
    }
    waitingForUp_.push_back(std::move(task));
}

void MainWindow::onUp() {
    if (up_) return;
    up_ = true;
    // A task that queues another runs that one at once.
    std::vector<std::function<void()>> tasks = std::move(waitingForUp_);
    waitingForUp_.clear();
    for (std::function<void()>& task : tasks) task();
}

void MainWindow::onCloseRequested() {
    if (onMainWindowCloseRequested(binding_.program())) DestroyWindow(hwnd_);
}

LRESULT MainWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == laterCopyMessage() && message != 0) {
        onLaterCopyStarted(binding_.program());
        return 0;
    }
    switch (message) {
    case upMessage:
        onUp();
        return 0;
    case WM_CLOSE:
        onCloseRequested();
        return 0;
    case WM_QUERYENDSESSION:
        // Log-off or shut-down: the same save as a close; the session may end.
        onMainWindowCloseRequested(binding_.program());
        return TRUE;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        // Onto a screen of another scale: the chart at that scale, the window where the system
        // suggests, fitted to the chart again.
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        panel_.setScale(scaleOfMessage(wParam));
        SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                     suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
        onMainWindowRescaled(binding_.program());
        return 0;
    }
    case WM_NCACTIVATE:
        // Keep the title bar drawn active while the card has the focus.
        if (wParam == FALSE && IsWindowEnabled(hwnd_)) {
            return DefWindowProcW(hwnd_, WM_NCACTIVATE, TRUE, lParam);
        }
        break;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE && escCloses_) {
            SendMessageW(hwnd_, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK MainWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeMessage<MainWindow, &MainWindow::hwnd_, &MainWindow::onMessage>(hwnd, message, wParam, lParam);
}

}  // namespace fonika::win32
