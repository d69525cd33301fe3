#include "platform/win32/thread.h"

#include <cerrno>
#include <process.h>
#include <utility>

#include "platform/win32/file_store.h"

namespace fonika::win32 {

bool Thread::start(std::function<void()> body, std::string& reason) {
    join();
    body_ = std::move(body);
    const std::uintptr_t handle = _beginthreadex(nullptr, 0, &Thread::entry, this, 0, nullptr);
    if (handle == 0) {
        // _beginthreadex keeps the system's error code in _doserrno when CreateThread failed.
        const DWORD error = _doserrno != 0 ? static_cast<DWORD>(_doserrno) : ERROR_NOT_ENOUGH_MEMORY;
        reason = systemErrorText(error);
        body_ = nullptr;
        return false;
    }
    handle_ = reinterpret_cast<HANDLE>(handle);
    return true;
}

void Thread::join() {
    if (handle_ == nullptr) return;
    WaitForSingleObject(handle_, INFINITE);
    CloseHandle(handle_);
    handle_ = nullptr;
    body_ = nullptr;
}

unsigned __stdcall Thread::entry(void* self) {
    static_cast<Thread*>(self)->body_();
    return 0;
}

}  // namespace fonika::win32
