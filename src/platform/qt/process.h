// Facts about the running process.
//   + the arguments after the program path, as UTF-8 (QCoreApplication::arguments())
//   + the executable's directory and file name as the bytes of /proc/self/exe (the real file,
//     symbolic links resolved), fixed at start; they need not be UTF-8
//   + '/' as the path separator
//   + the user's settings folder: $XDG_CONFIG_HOME/fonika, or $HOME/.config/fonika when that is
//     unset; nothing when neither names an absolute folder
//   + problems go to standard error, one line each
//   + exitProcess ends the process at once: the system removes its windows and its icon
#pragma once

#include <optional>
#include <string>

#include "platform/ports.h"

namespace fonika::qt {

class Process final : public ProcessPort {
public:
    Process();
    std::vector<std::string> commandLineArguments() const override;
    std::string executableDirectory() const override { return directory_; }
    std::string executableFileName() const override { return fileName_; }
    char pathSeparator() const override { return '/'; }
    std::optional<std::string> userSettingsDirectory() const override;
    void reportProblem(std::string_view line) override;
    void reportFatalProblem(std::string_view line) override { reportProblem(line); }
    [[noreturn]] void exitProcess(int exitCode) override;

private:
    std::string directory_;
    std::string fileName_;
};

// The full path of the running executable, as the system names it (bytes, links resolved).
std::string executablePath();

// The user's configuration folder by the XDG rules: $XDG_CONFIG_HOME when it is absolute, else
// $HOME/.config when $HOME is absolute; nothing otherwise.
std::optional<std::string> configHome();

}  // namespace fonika::qt
