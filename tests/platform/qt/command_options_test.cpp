// The Linux command's options: what runs the program, what answers at once, and what is refused,
// with Qt's own options left for Qt.
#include "platform/qt/command_options.h"

#include <gtest/gtest.h>

namespace fonika::qt {
namespace {

TEST(CommandOptionsTest, EachCommandLineAsksForWhatItSays) {
    struct Case {
        std::vector<std::string> arguments;
        CommandAction action;
        std::string option;
    };
    const std::vector<Case> cases = {
        {{}, CommandAction::run, ""},
        {{"隐藏"}, CommandAction::run, ""},
        {{"隐藏", "anything", "-"}, CommandAction::run, ""},  // the program's own; "-" is no option
        {{"--help"}, CommandAction::help, ""},
        {{"-h"}, CommandAction::help, ""},
        {{"隐藏", "--help"}, CommandAction::help, ""},
        {{"--version"}, CommandAction::version, ""},
        {{"--version", "--help"}, CommandAction::version, ""},  // the first one decides
        {{"--bogus"}, CommandAction::unknownOption, "--bogus"},
        {{"-x", "--help"}, CommandAction::unknownOption, "-x"},
        {{"隐藏", "--helpme"}, CommandAction::unknownOption, "--helpme"},
        {{"-v"}, CommandAction::unknownOption, "-v"},
        // Qt's options, with a value as the next argument or after "=", one dash or two.
        {{"-platform", "xcb", "隐藏"}, CommandAction::run, ""},
        {{"--platform", "wayland"}, CommandAction::run, ""},
        {{"-style=Fusion", "-reverse", "--widgetcount"}, CommandAction::run, ""},
        {{"-display", ":1", "-geometry", "10x10", "-session", "abc"}, CommandAction::run, ""},
        // A value that looks like an option is still the value.
        {{"-qwindowtitle", "--help"}, CommandAction::run, ""},
        // A flag takes no value, and a name only starts like a Qt option.
        {{"-reverse=1"}, CommandAction::unknownOption, "-reverse=1"},
        {{"-platforms"}, CommandAction::unknownOption, "-platforms"},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        const CommandRequest request = readCommandOptions(c.arguments);
        EXPECT_EQ(request.action, c.action) << shown;
        EXPECT_EQ(request.option, c.option) << shown;
    }
}

TEST(CommandOptionsTest, TheAnswersNameTheProgramTheHiddenStartAndTheVersion) {
    const std::string usage = usageText("fonika");
    EXPECT_EQ(usage.rfind("用法：fonika [隐藏]", 0), 0U) << usage;
    for (const char* part : {"隐藏", "--help", "--version", "~/.config/fonika/Fonika.ini"}) {
        EXPECT_NE(usage.find(part), std::string::npos) << part;
    }
    EXPECT_EQ(usage.back(), '\n');
    EXPECT_EQ(versionText("1.2"), "fonika (Fonika(Qira)) 1.2\n");
    const std::string unknown = unknownOptionText("fonika", "--bogus");
    EXPECT_NE(unknown.find("--bogus"), std::string::npos);
    EXPECT_NE(unknown.find("fonika --help"), std::string::npos);
}

}  // namespace
}  // namespace fonika::qt
