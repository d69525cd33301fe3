// The Linux command's own options, read before anything else starts, so that they answer without
// a display, a settings file, a start entry or a look for another running copy:
//   fonika [隐藏] [Qt's options]   runs the program ("隐藏": started hidden)
//   fonika -h | --help             the usage, on standard output, exit 0
//   fonika --version               the version, on standard output, exit 0
// Qt's own options (-platform wayland, -display :1, -style Fusion, ...; also with two dashes) are
// left for Qt, which takes them out before the program reads its arguments. Any other argument
// that starts with "-" is an unknown option: one line on standard error, exit 2. Every other
// argument is the program's own (the first one decides the hidden start).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fonika::qt {

enum class CommandAction { run, help, version, unknownOption };

struct CommandRequest {
    CommandAction action = CommandAction::run;
    std::string option;  // the unknown option
};

// What the arguments after the program's name ask for: the first of --help, --version and an
// unknown option decides; without any of them, the program runs.
CommandRequest readCommandOptions(const std::vector<std::string>& arguments);

inline constexpr int unknownOptionExitCode = 2;

std::string usageText(std::string_view programName);
std::string versionText(std::string_view version);
std::string unknownOptionText(std::string_view programName, std::string_view option);

// Answers --help, --version or an unknown option on the standard streams and gives the exit code;
// nothing when the program is to run.
std::optional<int> answerCommandOptions(int argc, char** argv, std::string_view version);

}  // namespace fonika::qt
