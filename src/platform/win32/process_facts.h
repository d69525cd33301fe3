// The facts of the process. (Not named process.h: this folder is on the include path for the
// resource script, and would hide the C runtime's header of that name.)
// Implements: ProcessPort (GetCommandLineW split by the program's rules, GetModuleFileNameW fixed
// at start, the user's own folder for the settings "%APPDATA%\Fonika" (SHGetFolderPathW with
// CSIDL_APPDATA, shell32's since Windows 2000, looked up when first asked), problems through
// OutputDebugStringW, fatal ones on standard error too, and the end of the program: ExitProcess,
// whose clean-up removes the windows).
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
    std::optional<std::string> userSettingsDirectory() const override;
    void reportProblem(std::string_view line) override;
    void reportFatalProblem(std::string_view line) override;
    [[noreturn]] void exitProcess(int exitCode) override;

private:
    std::string directory_;
    std::string fileName_;
};

// One line on the debugger's output (OutputDebugStringW), for the adapters that run on through a
// fault where no program is at hand to report it.
void debuggerLine(std::string_view line);

}  // namespace fonika::win32
