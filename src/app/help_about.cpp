#include "app/help_about.h"

#include <array>

#include "ui/window_designs.h"

namespace fonika {

namespace {

constexpr std::array<std::string_view, 4> helpParagraphs = {
    "一款英语国际音标学习工具，提供了 48 个常用音标的读音和发音嘴型文字说明以及每个音标所对应的词组。",
    "滑过或点击音标可以发出其读音或弹出音标信息（右键可设置）",
    "点击左边的“清辅音”，则连续朗读所有清辅音，点击“浊辅音”，连续朗读所有浊辅音，点击“辅音”，"
    "连续朗读所有的清辅音和浊辅音，点击“元音”（长元音、短元音和双元音）雷同",
    "按住 Ctrl 键移动或点击，可以暂时不发音、不弹出（右键菜单中的“Ctrl键时忽略”）；设置在关闭程序时"
    "保存在程序目录下的 Fonika.ini 中。点击通知区域的图标可以隐藏或显示窗口。",
};

}  // namespace

std::string helpText() {
    std::string text;
    for (std::size_t n = 0; n < helpParagraphs.size(); ++n) {
        if (n > 0) text += "\r\n\r\n";
        text += helpParagraphs[n];
    }
    return text;
}

void showHelp(Program& program) {
    program.ports.messageBox.showMessage(helpText(), helpCaption);
}

void showAbout(Program& program) {
    AboutWindowPort& about = program.ports.aboutWindow;
    if (!about.exists()) {
        about.open(aboutWindowDesign());
    } else if (about.isMinimised()) {
        about.restore();
    } else {
        about.activate();
    }
}

void onAboutBackgroundPressed(Program& program) { program.ports.aboutWindow.closeLater(); }

void onAboutPicturePressed(Program& program) { program.ports.aboutWindow.dragWithPointer(); }

}  // namespace fonika
