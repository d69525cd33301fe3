#include "command_options.h"

#include <array>
#include <cstdio>

namespace fonika::qt {

namespace {

// Qt's options for every program (QGuiApplication, QApplication and the X11 platform), without
// their leading dash; each may also be written with two dashes, and those with a value as
// "-name value" or "-name=value".
constexpr std::array<std::string_view, 15> qtOptionsWithValue = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
    "qwindowtitle", "session", "display", "geometry", "style", "stylesheet", "qmljsdebugger",
    "dialogs", "fontengine"};
constexpr std::array<std::string_view, 2> qtFlags = {"reverse", "widgetcount"};

template <std::size_t n>
bool isOneOf(std::string_view name, const std::array<std::string_view, n>& names) {
    for (std::string_view known : names) {
        if (name == known) return true;
    }
    return false;
}

void write(std::FILE* stream, const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}  // namespace

CommandRequest readCommandOptions(const std::vector<std::string>& arguments) {
    for (std::size_t n = 0; n < arguments.size(); ++n) {
        const std::string& argument = arguments[n];
        if (argument == "-h" || argument == "--help") return {CommandAction::help, {}};
        if (argument == "--version") return {CommandAction::version, {}};
        if (argument.size() < 2 || argument[0] != '-') continue;  // the program's own, or "-"
        std::string_view name(argument);
        name.remove_prefix(name.starts_with("--") ? 2 : 1);
        const std::size_t equals = name.find('=');
        const std::string_view bare = name.substr(0, equals);
        if (isOneOf(bare, qtOptionsWithValue)) {
            if (equals == std::string_view::npos) ++n;  // its value is the next argument
            continue;
        }
        if (equals == std::string_view::npos && isOneOf(bare, qtFlags)) continue;
        return {CommandAction::unknownOption, argument};
    }
    return {};
}

std::string usageText(std::string_view programName) {
    const std::string name(programName);
    return "用法：" + name + " [隐藏] [Qt 选项]\n"
           "英语国际音标学习工具：48 个常用音标的读音、发音嘴型说明和例词。\n"
           "\n"
           "  隐藏          启动时不显示窗口，只在通知区域显示图标（随系统启动时即如此）；\n"
           "                桌面没有通知区域时仍显示窗口\n"
           "  -h, --help    显示本帮助并退出\n"
           "  --version     显示版本并退出\n"
           "\n"
           "Qt 的通用选项（如 -platform xcb、-display :1）也可使用，见 qt6options(7)。\n"
           "设置保存在程序旁的 Fonika.ini（可写时），否则在 ~/.config/fonika/Fonika.ini。\n";
}

std::string versionText(std::string_view version) {
    return "fonika (Fonika(Qira)) " + std::string(version) + "\n";
}

std::string unknownOptionText(std::string_view programName, std::string_view option) {
    const std::string name(programName);
    return name + "：未知选项 “" + std::string(option) + "”\n请用 “" + name + " --help” 查看用法。\n";
}

std::optional<int> answerCommandOptions(int argc, char** argv, std::string_view version) {
    std::vector<std::string> arguments;
    for (int n = 1; n < argc; ++n) arguments.emplace_back(argv[n]);
    std::string_view programName = argc > 0 && argv[0] != nullptr ? argv[0] : "fonika";
    if (const std::size_t slash = programName.rfind('/'); slash != std::string_view::npos) {
        programName.remove_prefix(slash + 1);
    }
    const CommandRequest request = readCommandOptions(arguments);
    switch (request.action) {
        case CommandAction::run:
            return std::nullopt;
        case CommandAction::help:
            write(stdout, usageText(programName));
            return 0;
        case CommandAction::version:
            write(stdout, versionText(version));
            return 0;
        case CommandAction::unknownOption:
            write(stderr, unknownOptionText(programName, request.option));
            return unknownOptionExitCode;
    }
    return std::nullopt;
}

}  // namespace fonika::qt
