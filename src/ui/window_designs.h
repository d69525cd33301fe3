// The designs of the program's windows, as data for the platform adapters: captions, sizes,
// colours, pictures and the controls of the about window.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ports.h"

namespace fonika {

// MainWindow: a fixed frame with a title bar, system menu with close box and a minimize button,
// created hidden and centred with its nominal outer size; the creation handler then fits the
// client area to the chart panel. Keep-title-bar-active is on; Esc closes it; it accepts
// double-clicks (the second press of a double-click is no press).
struct MainWindowDesign {
    std::string_view caption = "Fonika(Qira) 1.2 - 右键设置";
    Size nominalOuterSize{536, 488};
    Size panelSize{530, 459};
    std::int32_t penWidth = 5;         // solid, centred on the outline
    Colour initialPen{255, 0, 0};
    PictureBytes chartPicture;         // 530 x 459 GIF at the panel's top-left corner (and 1060 x 918)
};

// CardWindow: owned by MainWindow, no caption, a fixed dialog frame around a sunken client edge,
// no taskbar button, the four-headed move cursor; Esc requests its close.
struct CardWindowDesign {
    Size outerSize{309, 314};
};

enum class AboutControlKind { pictureBox, label, hyperlink };
enum class LinkKind { none, web, email };

struct AboutControl {
    std::string_view name;
    AboutControlKind kind = AboutControlKind::label;
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::string_view text;
    LinkKind linkKind = LinkKind::none;
    std::string_view target;  // a web address or an e-mail address
};

// AboutWindow: owned by MainWindow, 356 x 395, centred, no caption, a fixed dialog frame around a
// sunken client edge, white, the logo at the top-left corner of the client area. Labels and links
// use "宋体" 9 pt (12 px); links are drawn centred on one line in a thin sunken edge, blue, red
// under the pointer, magenta once opened, with the hand cursor. Esc closes it.
struct AboutWindowDesign {
    Size outerSize{356, 395};
    Colour background{255, 255, 255};
    PictureBytes logo;           // 350 x 195 (and 700 x 390)
    PictureBytes authorPicture;  // 150 x 150 (and 300 x 300), shown by 图片框1
    std::string_view fontName = "宋体";
    std::int32_t fontPoints = 9;
    std::int32_t fontPixelHeight = 12;
    Colour labelColour{0, 0, 0};
    Colour linkColour{0, 0, 255};
    Colour linkHoverColour{255, 0, 0};
    Colour linkVisitedColour{255, 0, 255};
    std::span<const AboutControl> controls;
};

const MainWindowDesign& mainWindowDesign();
const CardWindowDesign& cardWindowDesign();
const AboutWindowDesign& aboutWindowDesign();

// What the system is asked to open for a link: the web address itself, or "mailto:" and the
// e-mail address.
std::string linkOpenText(const AboutControl& link);

}  // namespace fonika
