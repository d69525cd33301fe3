// The facts of the process. (Not named process.h: this folder is on the include path for the
// resource script, and would hide the C runtime's header of that name.)
// Implements: ProcessPort (GetCommandLineW split by the program's rules, GetModuleFileNameW fixed
// at start, no folder of the user's own for the settings (they live beside the exe), problems
// through OutputDebugStringW, fatal ones on standard error too, and the end of the program:
// ExitProcess, whose clean-up removes the windows).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/ports.h"

namespace fonika::win32 {

class Process final : public ProcessPort {
public:
    Process();
    std::vector<std::string> commandLineArguments() const override;
    std::string executableDirectory() const override { return directory_; }
    std::string executableFileName() const override { return fileName_; }
    char pathSeparator() const override { return '\\'; }
    std::optional<std::string> userSettingsDirectory() const override { return std::nullopt; }
    void reportProblem(std::string_view line) override;
    void reportFatalProblem(std::string_view line) override;
    [[noreturn]] void exitProcess(int exitCode) override;

private:
    std::string directory_;
    std::string fileName_;
};

}  // namespace fonika::win32
