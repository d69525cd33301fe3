// AboutWindow: the caption-less about box.
// Implements: AboutWindowPort. An owned pop-up of 356 x 395, centred on the primary screen, a
// fixed dialog frame around a sunken client edge, white, the logo at the client's top-left
// corner; its controls from the design: the author picture (图片框1, move cursor), the labels in
// "宋体" 9 pt ("SimSun" by its English name where the system has no font of the Chinese name;
// EnumFontFamiliesExW tells) (SS_NOTIFY, so a click on one does not reach the background), the
// hyperlinks.
// Events: a left press on the background or the logo -> onAboutBackgroundPressed, a left press
// on the picture -> onAboutPicturePressed; Esc destroys the window.
// At the scale of its screen: the window, every control's place and size, the font and the two
// pictures scaled from the design; on a screen of another scale (WM_DPICHANGED) all of them again.
// Does not: keep any state beyond the window; the core decides that there is only one.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include <windows.h>

#include "platform/ports.h"
#include "program/program.h"
#include "platform/win32/display_scale.h"
#include "platform/win32/hyperlink.h"
#include "platform/win32/main_window.h"
#include "platform/win32/picture.h"
#include "ui/window_designs.h"

namespace fonika::win32 {

class AboutWindow final : public AboutWindowPort {
public:
    AboutWindow(HINSTANCE instance, const MainWindow& owner, ProgramBinding& binding);
    ~AboutWindow() override;
    AboutWindow(const AboutWindow&) = delete;
    AboutWindow& operator=(const AboutWindow&) = delete;

    bool exists() const override { return hwnd_ != nullptr && IsWindow(hwnd_) != FALSE; }
    void open(const AboutWindowDesign& design) override;
    bool isMinimised() const override { return exists() && IsIconic(hwnd_) != FALSE; }
    void restore() override;
    void activate() override;
    void closeLater() override;
    void dragWithPointer() override;

private:
    static LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK pictureBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void registerClasses();
    void createControls(const AboutWindowDesign& design);
    // The font, the pictures and every control's place and size at scale_.
    void applyScale();
    void releaseResources();

    HINSTANCE instance_;
    const MainWindow& owner_;
    ProgramBinding& binding_;
    HWND hwnd_ = nullptr;
    const AboutWindowDesign* design_ = nullptr;
    DisplayScale scale_;
    std::vector<std::pair<HWND, const AboutControl*>> controls_;
    HFONT font_ = nullptr;
    Picture logo_;
    Picture author_;
    std::vector<std::unique_ptr<Hyperlink>> links_;
    bool classesRegistered_ = false;
};

}  // namespace fonika::win32
