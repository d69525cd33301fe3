// probe.exe: what the end-to-end tests read from inside Wine, as a window-spy tool would, and the
// two shell actions a person cannot do with the mouse. Built with the same mingw-w64 compiler.
//   probe windows CAPTION        the top-level window with that caption and the windows it owns:
//                                one line each: kind, outer rect, client size, client origin,
//                                style, exstyle, visible, topmost, owner, class
//   probe regvalue KEY NAME      a value under HKEY_CURRENT_USER: type, byte length, text
//   probe acp                    the ANSI code page Wine gives this locale
//   probe wait-tray              waits (up to 30 s) until the shell's notification area exists
//   probe taskbar-created        broadcasts the shell's "TaskbarCreated" message, as a restarted
//                                shell does
//   probe forget-icon CAPTION    removes the window's notification icon (uID 1), as a shell that
//                                crashed loses every icon
//   probe query-end-session CAPTION
//                                asks the window, as the system does before the user logs off,
//                                whether the session may end; prints its answer (1 = yes)
//   probe close CAPTION          asks the window to close (WM_CLOSE), as its close box does
//   probe minimise CAPTION       minimises the window, as its minimise box does
//   probe has-font FACE          whether the system lists a font family of that name (1 or 0)
//   probe cover CAPTION          shows a window of its own, always on top, over that window's
//                                rectangle and activates it, as another program would; runs
//                                until it is ended
//   probe record FILE ARGS...    appends the arguments to FILE, one line (a stand-in browser and
//                                mail program for the about window's links)
//   probe dpi-changed CAPTION CLASS DPI LEFT TOP RIGHT BOTTOM
//                                tells the window with that caption (CLASS "-"), or the window of
//                                that class it owns, that its screen's scale is now DPI, with the
//                                rectangle the system would suggest, as Windows does when a window
//                                moves to a screen of another scale (Wine never does)
//   probe thread-priorities EXE  the priority and name of every thread of the processes of that
//                                file name, one line each
// The probe is aware of each screen's scale, so that every rectangle is in the screen's pixels.
// Output is UTF-8. Exit status 0 on success, 1 when the window or value is not there, 2 on bad
// use.
#include <windows.h>

#include <shellapi.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                        nullptr);
    return out;
}

void write(const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

std::string describe(const char* kind, HWND hwnd) {
    RECT outer{};
    RECT client{};
    POINT clientOrigin{0, 0};
    GetWindowRect(hwnd, &outer);
    GetClientRect(hwnd, &client);
    ClientToScreen(hwnd, &clientOrigin);
    wchar_t className[256] = {};
    GetClassNameW(hwnd, className, 256);
    const LONG style = GetWindowLongW(hwnd, GWL_STYLE);
    const LONG exStyle = GetWindowLongW(hwnd, GWL_EXSTYLE);
    char line[512];
    std::snprintf(line, sizeof line,
                  "%s hwnd=0x%lx outer=%ld,%ld,%ld,%ld client=%ld,%ld clientat=%ld,%ld style=0x%08lx exstyle=0x%08lx visible=%d "
                  "topmost=%d owner=0x%lx iconic=%d foreground=%d class=",
                  kind, static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(hwnd)), outer.left, outer.top,
                  outer.right, outer.bottom, client.right, client.bottom, clientOrigin.x, clientOrigin.y, static_cast<unsigned long>(style),
                  static_cast<unsigned long>(exStyle), IsWindowVisible(hwnd) ? 1 : 0,
                  (exStyle & WS_EX_TOPMOST) ? 1 : 0,
                  static_cast<unsigned long>(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER))),
                  IsIconic(hwnd) ? 1 : 0, GetForegroundWindow() == hwnd ? 1 : 0);
    return std::string(line) + utf8(className) + "\n";
}

struct OwnedSearch {
    HWND owner;
    std::string out;
};

BOOL CALLBACK collectOwned(HWND hwnd, LPARAM lParam) {
    auto* search = reinterpret_cast<OwnedSearch*>(lParam);
    if (GetWindow(hwnd, GW_OWNER) == search->owner) search->out += describe("owned", hwnd);
    return TRUE;
}

int windows(const wchar_t* caption) {
    HWND main = FindWindowW(nullptr, caption);
    if (main == nullptr) return 1;
    OwnedSearch search{main, describe("main", main)};
    EnumWindows(collectOwned, reinterpret_cast<LPARAM>(&search));
    write(search.out);
    return 0;
}

int regValue(const wchar_t* key, const wchar_t* name) {
    HKEY handle = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key, 0, KEY_QUERY_VALUE, &handle) != ERROR_SUCCESS) return 1;
    DWORD type = 0;
    DWORD bytes = 0;
    LONG status = RegQueryValueExW(handle, name, nullptr, &type, nullptr, &bytes);
    if (status != ERROR_SUCCESS) {
        RegCloseKey(handle);
        return 1;
    }
    std::vector<BYTE> data(bytes + sizeof(wchar_t), 0);
    RegQueryValueExW(handle, name, nullptr, &type, data.data(), &bytes);
    RegCloseKey(handle);
    // The text up to the first zero character; the byte count says whether the zero was stored.
    const std::wstring text(reinterpret_cast<const wchar_t*>(data.data()));
    char line[128];
    std::snprintf(line, sizeof line, "type=%lu bytes=%lu text=", static_cast<unsigned long>(type),
                  static_cast<unsigned long>(bytes));
    write(std::string(line) + utf8(text) + "\n");
    return 0;
}

int waitTray() {
    // A window of our own first: the shell then starts as it does for a program with windows.
    CreateWindowExW(0, L"STATIC", L"probe", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    for (int n = 0; n < 300; ++n) {
        if (FindWindowW(L"Shell_TrayWnd", nullptr) != nullptr) return 0;
        Sleep(100);
    }
    return 1;
}

int taskbarCreated() {
    const UINT message = RegisterWindowMessageW(L"TaskbarCreated");
    return PostMessageW(HWND_BROADCAST, message, 0, 0) ? 0 : 1;
}

int forgetIcon(const wchar_t* caption) {
    HWND main = FindWindowW(nullptr, caption);
    if (main == nullptr) return 1;
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V2_SIZE;
    data.hWnd = main;
    data.uID = 1;
    return Shell_NotifyIconW(NIM_DELETE, &data) ? 0 : 1;
}

int queryEndSession(const wchar_t* caption) {
    HWND main = FindWindowW(nullptr, caption);
    if (main == nullptr) return 1;
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(main, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 10000, &answer)) return 1;
    write(std::to_string(answer) + "\n");
    return 0;
}

int closeWindow(const wchar_t* caption) {
    HWND window = FindWindowW(nullptr, caption);
    return window != nullptr && PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 1;
}

int minimise(const wchar_t* caption) {
    HWND window = FindWindowW(nullptr, caption);
    return window != nullptr && ShowWindow(window, SW_MINIMIZE) >= 0 ? 0 : 1;
}

int cover(const wchar_t* caption) {
    HWND window = FindWindowW(nullptr, caption);
    if (window == nullptr) return 1;
    RECT r{};
    GetWindowRect(window, &r);
    HWND mine = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"probe cover", WS_POPUP | WS_VISIBLE | WS_BORDER, r.left,
                                r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    if (mine == nullptr) return 1;
    SetForegroundWindow(mine);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    return 0;
}

int CALLBACK onFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

int hasFont(const wchar_t* face) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, onFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    write(found ? "1\n" : "0\n");
    return 0;
}

int record(int argc, wchar_t** argv) {
    std::string line;
    for (int n = 3; n < argc; ++n) line += (n > 3 ? " " : "") + utf8(argv[n]);
    line += "\n";
    HANDLE file = CreateFileW(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}

HWND windowOf(const wchar_t* caption, const wchar_t* className) {
    HWND main = FindWindowW(nullptr, caption);
    if (main == nullptr || std::wstring(className) == L"-") return main;
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, className, nullptr)) != nullptr) {
        if (GetWindow(found, GW_OWNER) == main) return found;
    }
    return nullptr;
}

int dpiChanged(wchar_t** argv) {
    HWND window = windowOf(argv[2], argv[3]);
    if (window == nullptr) return 1;
    const UINT dpi = static_cast<UINT>(_wtoi(argv[4]));
    const RECT suggested{_wtoi(argv[5]), _wtoi(argv[6]), _wtoi(argv[7]), _wtoi(argv[8])};
    // The rectangle has to be in the window's own process, as the system's would be.
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr) return 1;
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    int status = 1;
    if (remote != nullptr && WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr)) {
        DWORD_PTR result = 0;
        if (SendMessageTimeoutW(window, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                reinterpret_cast<LPARAM>(remote), SMTO_NORMAL, 10000, &result)) {
            status = 0;
        }
    }
    if (remote != nullptr) VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return status;
}

// A thread's name, where the system keeps names (Windows 10 1607 and later).
std::wstring describe(HANDLE thread) {
    using Describe = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    const auto get = reinterpret_cast<Describe>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "GetThreadDescription")));
    PWSTR name = nullptr;
    if (get == nullptr || FAILED(get(thread, &name)) || name == nullptr) return {};
    std::wstring copy = name;
    LocalFree(name);
    return copy;
}

int threadPriorities(const wchar_t* exe) {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 1;
    std::vector<DWORD> processes;
    PROCESSENTRY32W process{};
    process.dwSize = sizeof process;
    for (BOOL more = Process32FirstW(snapshot, &process); more; more = Process32NextW(snapshot, &process)) {
        if (lstrcmpiW(process.szExeFile, exe) == 0) processes.push_back(process.th32ProcessID);
    }
    std::string out;
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    for (BOOL more = Thread32First(snapshot, &thread); more; more = Thread32Next(snapshot, &thread)) {
        bool ours = false;
        for (DWORD id : processes) ours = ours || id == thread.th32OwnerProcessID;
        if (!ours) continue;
        HANDLE handle = OpenThread(THREAD_QUERY_INFORMATION | THREAD_QUERY_LIMITED_INFORMATION, FALSE, thread.th32ThreadID);
        if (handle == nullptr) continue;
        char line[96];
        std::snprintf(line, sizeof line, "tid=%lu priority=%d name=", static_cast<unsigned long>(thread.th32ThreadID),
                      GetThreadPriority(handle));
        out += line + utf8(describe(handle)) + "\n";
        CloseHandle(handle);
    }
    CloseHandle(snapshot);
    write(out);
    return processes.empty() ? 1 : 0;
}

// Rectangles in the screen's pixels whatever the scale (looked up: older systems lack it).
void becomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const auto set = reinterpret_cast<SetContext>(
        reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext")));
    if (set != nullptr) set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    becomeDpiAware();
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows" && argc == 3) return windows(argv[2]);
    if (command == L"regvalue" && argc == 4) return regValue(argv[2], argv[3]);
    if (command == L"taskbar-created" && argc == 2) return taskbarCreated();
    if (command == L"wait-tray" && argc == 2) return waitTray();
    if (command == L"acp" && argc == 2) {
        write(std::to_string(GetACP()) + "\n");
        return 0;
    }
    if (command == L"forget-icon" && argc == 3) return forgetIcon(argv[2]);
    if (command == L"query-end-session" && argc == 3) return queryEndSession(argv[2]);
    if (command == L"close" && argc == 3) return closeWindow(argv[2]);
    if (command == L"record" && argc >= 3) return record(argc, argv);
    if (command == L"dpi-changed" && argc == 9) return dpiChanged(argv);
    if (command == L"thread-priorities" && argc == 3) return threadPriorities(argv[2]);
    if (command == L"minimise" && argc == 3) return minimise(argv[2]);
    if (command == L"cover" && argc == 3) return cover(argv[2]);
    if (command == L"has-font" && argc == 3) return hasFont(argv[2]);
    write("usage: probe windows CAPTION | regvalue KEY NAME | acp | wait-tray | taskbar-created | forget-icon CAPTION | "
          "query-end-session CAPTION | close CAPTION | record FILE ARGS... | dpi-changed CAPTION CLASS DPI L T R B | "
          "thread-priorities EXE | minimise CAPTION | cover CAPTION | has-font FACE\n");
    return 2;
}
