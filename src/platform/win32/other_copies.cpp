#include "platform/win32/other_copies.h"

#include "platform/win32/main_window.h"

namespace fonika::win32 {

namespace {

constexpr wchar_t mutexName[] = L"Local\\Fonika(Qira).FirstCopy";
// How long a later start waits for the first copy's window, which a copy that has just started
// may still be making: 200 looks 25 ms apart.
constexpr int windowLooks = 200;
constexpr DWORD betweenLooksMs = 25;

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

void OtherCopies::askFirstCopyToShow() {
    const UINT message = laterCopyMessage();
    if (message == 0) return;
    for (int look = 0; look < windowLooks; ++look) {
        if (HWND first = FindWindowW(mainWindowClassName, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(first, &process);
            AllowSetForegroundWindow(process);
            PostMessageW(first, message, 0, 0);
            return;
        }
        Sleep(betweenLooksMs);
    }
}

}  // namespace fonika::win32
