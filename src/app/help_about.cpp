#include "app/help_about.h"

#include <array>
#include <optional>

#include "ui/window_designs.h"

namespace fonika {

namespace {

constexpr std::array<std::string_view, 3> firstParagraphs = {
    "一款英语国际音标学习工具，提供了 48 个常用音标的读音和发音嘴型文字说明以及每个音标所对应的词组。",
    "滑过或点击音标可以发出其读音或弹出音标信息（右键可设置）",
    "点击左边的“清辅音”，则连续朗读所有清辅音，点击“浊辅音”，连续朗读所有浊辅音，点击“辅音”，"
    "连续朗读所有的清辅音和浊辅音，点击“元音”（长元音、短元音和双元音）雷同",
};

// Where the settings are kept, as settingsFilePath() chooses (settings/settings_file.h): the
// user's own folder, unless a writable file beside the program is there (a portable copy).
std::string settingsPlace(const ProcessPort& process) {
    const std::optional<std::string> userFolder = process.userSettingsDirectory();
    if (!userFolder) return "保存在程序目录下的 Fonika.ini 中";
    return "保存在 " + *userFolder + process.pathSeparator() +
           "Fonika.ini 中（程序目录下若有可写的 Fonika.ini，则保存在其中）";
}

}  // namespace

std::string helpText(const ProcessPort& process) {
    std::string text;
    for (const std::string_view paragraph : firstParagraphs) {
        text += paragraph;
        text += "\r\n\r\n";
    }
    text += "按住 Ctrl 键移动或点击，可以暂时不发音、不弹出（右键菜单中的“Ctrl键时忽略”）；设置在关闭程序时" +
            settingsPlace(process) + "。点击通知区域的图标可以隐藏或显示窗口。";
    return text;
}

void showHelp(Program& program) {
    program.ports.messageBox.showMessage(helpText(program.ports.process), helpCaption);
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
