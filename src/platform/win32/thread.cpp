#include "platform/win32/thread.h"

#include <cerrno>
#include <process.h>
#include <utility>

#include "platform/win32/file_store.h"

namespace fonika::win32 {

namespace {

// FONIKA_FAIL_THREAD_START set (to anything): every start fails as CreateThread does without
// memory for the stack. For the tests, which find no way under Wine to make the system refuse a
// thread to this process alone (a huge default stack size in the exe's header makes Wine's own
// threads fail first, and the process then hangs before its first window).
bool threadStartsFail() {
    static const bool fail = GetEnvironmentVariableW(L"FONIKA_FAIL_THREAD_START", nullptr, 0) != 0;
    return fail;
}

}  // namespace

bool Thread::start(std::function<void()> body, std::string& reason) {
    join();
    if (threadStartsFail()) {
        reason = systemErrorText(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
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
