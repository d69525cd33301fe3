#include "platform/win32/hyperlink.h"

#include <objbase.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <iterator>

#include "platform/win32/system_library.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"

namespace fonika::win32 {

namespace {

constexpr wchar_t className[] = L"FonikaHyperlink";

// The program that the system runs to open web pages (the "http" protocol's open verb).
std::wstring registeredBrowser() {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = static_cast<DWORD>(std::size(path));
    static const auto query = systemFunction<decltype(&AssocQueryStringW)>(L"shlwapi.dll", "AssocQueryStringW");
    if (query == nullptr || FAILED(query(ASSOCF_NONE, ASSOCSTR_EXECUTABLE, L"http", L"open", path, &length))) {
        return {};
    }
    return path;
}

bool started(HINSTANCE result) { return reinterpret_cast<INT_PTR>(result) > 32; }

}  // namespace

bool openThroughShell(const std::wstring& target) {
    // The shell's verbs may run through COM; the window thread joins an apartment the first time
    // a link is opened (not at start-up, where it would only cost time).
    static const auto joinApartment = systemFunction<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    static const HRESULT com =
        joinApartment != nullptr ? joinApartment(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE) : E_FAIL;
    (void)com;
    static const auto execute = systemFunction<decltype(&ShellExecuteW)>(L"shell32.dll", "ShellExecuteW");
    if (execute == nullptr) return false;
    if (started(execute(nullptr, L"open", target.c_str(), nullptr, nullptr, SW_SHOWNORMAL))) {
        return true;
    }
    const std::wstring browser = registeredBrowser();
    if (browser.empty()) return false;
    const std::wstring argument = L"\"" + target + L"\"";
    return started(execute(nullptr, L"open", browser.c_str(), argument.c_str(), nullptr, SW_SHOWNORMAL));
}

Hyperlink::Hyperlink(const AboutControl& control, const LinkColours& colours)
    : control_(control), colours_(colours), text_(widen(control.text)) {}

void Hyperlink::registerClass(HINSTANCE instance) {
    registerWindowClass(instance, {.name = className, .procedure = windowProc,
                                   .cursor = LoadCursorW(nullptr, IDC_HAND),
                                   .background = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))});
}

HWND Hyperlink::create(HWND parent, HINSTANCE instance) {
    const std::wstring name = widen(control_.name);
    CreateWindowExW(WS_EX_STATICEDGE, className, name.c_str(), WS_CHILD | WS_VISIBLE, control_.left,
                    control_.top, control_.width, control_.height, parent, nullptr, instance, this);
    return hwnd_;
}

void Hyperlink::onPaint() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT r{};
    GetClientRect(hwnd_, &r);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ previousFont = SelectObject(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, hover_ ? colours_.hover : visited_ ? colours_.visited : colours_.normal);
    DrawTextW(dc, text_.c_str(), static_cast<int>(text_.size()), &r,
              DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    SelectObject(dc, previousFont);
    EndPaint(hwnd_, &ps);
}

void Hyperlink::setHover(bool hover) {
    if (hover == hover_) return;
    hover_ = hover;
    if (hover) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, hwnd_, 0};
        TrackMouseEvent(&track);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void Hyperlink::open() {
    if (openThroughShell(widen(linkOpenText(control_)))) {
        visited_ = true;
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

LRESULT Hyperlink::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        onPaint();
        return 0;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam) != 0) InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_MOUSEMOVE:
        setHover(true);
        return 0;
    case WM_MOUSELEAVE:
        setHover(false);
        return 0;
    case WM_LBUTTONDOWN:
        pressed_ = true;
        SetCapture(hwnd_);
        return 0;
    case WM_LBUTTONUP: {
        if (!pressed_) return 0;
        pressed_ = false;
        ReleaseCapture();
        RECT r{};
        GetClientRect(hwnd_, &r);
        const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        if (PtInRect(&r, at) != FALSE) open();
        return 0;
    }
    case WM_CAPTURECHANGED:
        pressed_ = false;
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK Hyperlink::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeMessage<Hyperlink, &Hyperlink::hwnd_, &Hyperlink::onMessage>(hwnd, message, wParam, lParam);
}

}  // namespace fonika::win32
