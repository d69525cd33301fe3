#include "platform/win32/process_facts.h"

#include <windows.h>

#include "formats/command_line.h"
#include "platform/win32/text.h"

namespace fonika::win32 {

Process::Process() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);  // a long path: try again with more room
    }
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::size_t nameStart = slash == std::wstring::npos ? 0 : slash + 1;
    directory_ = narrow(std::wstring_view(path).substr(0, slash == std::wstring::npos ? 0 : slash));
    fileName_ = narrow(std::wstring_view(path).substr(nameStart));
}

std::vector<std::string> Process::commandLineArguments() const {
    return splitCommandLine(narrow(GetCommandLineW()));
}

void Process::reportProblem(std::string_view line) {
    OutputDebugStringW((widen(line) + L"\n").c_str());
}

void Process::reportFatalProblem(std::string_view line) {
    reportProblem(line);
    // Standard error as well, when the program was started with one (from a console, or Wine).
    HANDLE error = GetStdHandle(STD_ERROR_HANDLE);
    if (error != nullptr && error != INVALID_HANDLE_VALUE) {
        const std::string text = std::string(line) + "\n";
        DWORD written = 0;
        WriteFile(error, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }
}

void Process::exitProcess(int exitCode) {
    // No close request is made, so nothing is saved a second time; the program has removed its
    // notification icon already.
    ExitProcess(static_cast<UINT>(exitCode));
}

}  // namespace fonika::win32
