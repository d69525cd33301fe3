// Facts about the running process.
//   + the arguments after the program path, as UTF-8 (QCoreApplication::arguments())
//   + the executable's directory and file name (the real file, symbolic links resolved)
//   + '/' as the path separator
//   + exitProcess ends the process at once: the system removes its windows and its icon
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class Process final : public ProcessPort {
public:
    std::vector<std::string> commandLineArguments() const override;
    std::string executableDirectory() const override;
    std::string executableFileName() const override;
    char pathSeparator() const override { return '/'; }
    [[noreturn]] void exitProcess(int exitCode) override;
};

}  // namespace fonika::qt
