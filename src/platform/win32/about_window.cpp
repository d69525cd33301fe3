#include "platform/win32/about_window.h"

#include "platform/win32/drag.h"
#include "platform/win32/text.h"
#include "platform/win32/window_proc.h"
#include "app/help_about.h"

namespace fonika::win32 {

namespace {

constexpr wchar_t className[] = L"FonikaAboutWindow";
constexpr wchar_t pictureBoxClassName[] = L"FonikaPictureBox";

COLORREF toColorRef(Colour c) { return RGB(c.red, c.green, c.blue); }

int CALLBACK onFontFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;  // one is enough
}

bool fontInstalled(const std::wstring& face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, &onFontFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    return found;
}

// The design's face by its Chinese name ("宋体"), or by its English one ("SimSun") where a system
// knows the font only by that; the Chinese name again when neither is there (the font mapper
// then picks the nearest font).
std::wstring aboutFontFace(std::string_view designFace) {
    const std::wstring face = widen(designFace);
    if (fontInstalled(face)) return face;
    if (face == L"宋体" && fontInstalled(L"SimSun")) return L"SimSun";
    return face;
}

}  // namespace

AboutWindow::AboutWindow(HINSTANCE instance, const MainWindow& owner, ProgramBinding& binding)
    : instance_(instance), owner_(owner), binding_(binding) {}

AboutWindow::~AboutWindow() {
    if (exists()) DestroyWindow(hwnd_);
    releaseResources();
}

void AboutWindow::registerClasses() {
    if (classesRegistered_) return;
    const auto white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    registerWindowClass(instance_, {.name = className, .procedure = windowProc,
                                    .cursor = LoadCursorW(nullptr, IDC_ARROW), .background = white});
    registerWindowClass(instance_, {.name = pictureBoxClassName, .procedure = pictureBoxProc,
                                    .cursor = LoadCursorW(nullptr, IDC_SIZEALL), .background = white});

    Hyperlink::registerClass(instance_);
    classesRegistered_ = true;
}

void AboutWindow::open(const AboutWindowDesign& design) {
    if (exists()) return;
    registerClasses();
    releaseResources();
    design_ = &design;

    // Centred on the primary screen at its scale.
    scale_ = scaleOfPrimaryScreen();
    const int width = scale_.toScreen(design.outerSize.width);
    const int height = scale_.toScreen(design.outerSize.height);
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    CreateWindowExW(WS_EX_CLIENTEDGE, className, L"", WS_POPUP | WS_DLGFRAME, left, top, width, height,
                    owner_.handle(), nullptr, instance_, this);
    if (hwnd_ == nullptr) return;
    createControls(design);
    const DisplayScale shown = scaleOfWindow(hwnd_);
    if (!(shown == scale_)) {
        scale_ = shown;
        SetWindowPos(hwnd_, nullptr, 0, 0, scale_.toScreen(design.outerSize.width),
                     scale_.toScreen(design.outerSize.height), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    applyScale();
    ShowWindow(hwnd_, SW_SHOW);
    SetForegroundWindow(hwnd_);
}

void AboutWindow::createControls(const AboutWindowDesign& design) {
    // Made at the design's place; applyScale() then puts each where it belongs on this screen.
    const LinkColours colours{toColorRef(design.linkColour), toColorRef(design.linkHoverColour),
                              toColorRef(design.linkVisitedColour)};
    for (const AboutControl& control : design.controls) {
        const std::wstring name = widen(control.name);
        HWND made = nullptr;
        switch (control.kind) {
        case AboutControlKind::pictureBox:
            made = CreateWindowExW(0, pictureBoxClassName, name.c_str(), WS_CHILD | WS_VISIBLE, control.left,
                                   control.top, control.width, control.height, hwnd_, nullptr, instance_, this);
            break;
        case AboutControlKind::label: {
            const std::wstring text = widen(control.text);
            made = CreateWindowExW(0, L"STATIC", text.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_NOTIFY,
                                   control.left, control.top, control.width, control.height, hwnd_, nullptr,
                                   instance_, nullptr);
            break;
        }
        case AboutControlKind::hyperlink:
            links_.push_back(std::make_unique<Hyperlink>(control, colours));
            made = links_.back()->create(hwnd_, instance_);
            break;
        }
        if (made != nullptr) controls_.emplace_back(made, &control);
    }
}

void AboutWindow::applyScale() {
    logo_ = Picture(design_->logo, scale_);
    author_ = Picture(design_->authorPicture, scale_);
    // 9 points at 96 dpi: a character height of 12 pixels, scaled like everything else.
    const std::wstring face = aboutFontFace(design_->fontName);
    HFONT font = CreateFontW(-scale_.toScreen(design_->fontPixelHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                             DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    for (const auto& [control, design] : controls_) {
        // Both edges scaled, so that neighbouring controls keep their gaps.
        const int left = scale_.toScreen(design->left);
        const int top = scale_.toScreen(design->top);
        SetWindowPos(control, nullptr, left, top, scale_.toScreen(design->left + design->width) - left,
                     scale_.toScreen(design->top + design->height) - top, SWP_NOZORDER | SWP_NOACTIVATE);
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        InvalidateRect(control, nullptr, TRUE);
    }
    if (font_ != nullptr) DeleteObject(font_);
    font_ = font;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void AboutWindow::releaseResources() {
    links_.clear();
    controls_.clear();
    logo_ = Picture();
    author_ = Picture();
    if (font_ != nullptr) {
        DeleteObject(font_);
        font_ = nullptr;
    }
}

void AboutWindow::restore() {
    if (exists()) ShowWindow(hwnd_, SW_RESTORE);
}

void AboutWindow::activate() {
    if (exists()) SetForegroundWindow(hwnd_);
}

void AboutWindow::closeLater() {
    // The destruction is queued: it happens once the press being handled has returned.
    if (exists()) PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void AboutWindow::dragWithPointer() { dragWindowWithPointer(hwnd_); }

LRESULT AboutWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        logo_.draw(dc, 0, 0);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
    }
    case WM_LBUTTONDOWN:
        onAboutBackgroundPressed(binding_.program());
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_ESCAPE) {
            DestroyWindow(hwnd_);
            return 0;
        }
        break;
    case WM_DPICHANGED: {
        // Onto a screen of another scale: where the system suggests, at the design's size there.
        const RECT suggested = *reinterpret_cast<const RECT*>(lParam);
        scale_ = scaleOfMessage(wParam);
        SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, scale_.toScreen(design_->outerSize.width),
                     scale_.toScreen(design_->outerSize.height), SWP_NOZORDER | SWP_NOACTIVATE);
        applyScale();
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT CALLBACK AboutWindow::pictureBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* about = reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(about));
    }
    auto* about = reinterpret_cast<AboutWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (about != nullptr) about->author_.draw(dc, 0, 0);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (about != nullptr) onAboutPicturePressed(about->binding_.program());
        return 0;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT CALLBACK AboutWindow::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return routeMessage<AboutWindow, &AboutWindow::hwnd_, &AboutWindow::onMessage>(hwnd, message, wParam, lParam);
}

}  // namespace fonika::win32
