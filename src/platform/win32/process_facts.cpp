#include "platform/win32/process_facts.h"

#include <windows.h>

#include "formats/command_line.h"
#include "platform/win32/system_library.h"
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

std::optional<std::string> Process::userSettingsDirectory() const {
    // SHGetFolderPathW (shlobj.h): the current path of a shell folder, here the user's roaming
    // application data ("C:\Users\<name>\AppData\Roaming", "...\Application Data" on XP).
    using GetFolderPath = HRESULT(WINAPI*)(HWND, int, HANDLE, DWORD, LPWSTR);
    constexpr int appData = 0x001A;  // CSIDL_APPDATA
    constexpr DWORD current = 0;     // SHGFP_TYPE_CURRENT
    static const auto getFolderPath = systemFunction<GetFolderPath>(L"shell32.dll", "SHGetFolderPathW");
    if (getFolderPath == nullptr) return std::nullopt;
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(getFolderPath(nullptr, appData, nullptr, current, folder)) || folder[0] == L'\0') return std::nullopt;
    std::wstring path(folder);
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return narrow(path) + "\\Fonika";
}

void debuggerLine(std::string_view line) { OutputDebugStringW((widen(line) + L"\n").c_str()); }

void Process::reportProblem(std::string_view line) { debuggerLine(line); }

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
