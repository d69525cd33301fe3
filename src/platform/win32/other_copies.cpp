#include "platform/win32/other_copies.h"

#include "platform/win32/main_window.h"

namespace fonika::win32 {

namespace {

constexpr wchar_t mutexName[] = L"Local\\Fonika(Qira).FirstCopy";
// How long a later start waits for the first copy's window, which a copy that has just started
// may still be making: 5 s, looking every 25 ms; and for the window's answer, 2 s.
constexpr DWORD windowWaitMs = 5000;
constexpr DWORD betweenLooksMs = 25;
constexpr UINT answerWaitMs = 2000;

// Whether the first copy's mutex is still there: a copy that is ending holds it until its
// process is gone.
bool firstCopyRuns() {
    HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, mutexName);
    if (mutex == nullptr) return GetLastError() != ERROR_FILE_NOT_FOUND;
    CloseHandle(mutex);
    return true;
}

}  // namespace

UINT laterCopyMessage() {
    static const UINT message = RegisterWindowMessageW(L"Fonika(Qira).LaterCopyStarted");
    return message;
}

OtherCopies::~OtherCopies() {
    if (firstCopy_ != nullptr) CloseHandle(firstCopy_);
}

bool OtherCopies::becomeFirstCopy() {
    HANDLE mutex = CreateMutexW(nullptr, FALSE, mutexName);
    if (mutex == nullptr) return true;  // cannot be told: this copy runs
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    firstCopy_ = mutex;
    return true;
}

bool OtherCopies::askFirstCopyToShow() {
    const UINT message = laterCopyMessage();
    if (message == 0) return true;  // cannot be told
    const DWORD began = GetTickCount();
    while (GetTickCount() - began < windowWaitMs) {
        if (HWND first = FindWindowW(mainWindowClassName, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(first, &process);
            AllowSetForegroundWindow(process);
            // Sent rather than posted: a window that is being destroyed, or a copy whose loop has
            // ended, gives no answer, and then this start must not end as if it had been served.
            DWORD_PTR answer = 0;
            if (SendMessageTimeoutW(first, message, 0, 0, SMTO_ABORTIFHUNG, answerWaitMs, &answer) != 0 &&
                answer == laterCopyServed) {
                return true;
            }
        }
        if (!firstCopyRuns()) return false;  // it has ended: this start may be the first now
        Sleep(betweenLooksMs);
    }
    return false;
}

}  // namespace fonika::win32
