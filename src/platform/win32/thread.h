// The threads the adapters start beside the window thread: the sound output's and the chart's
// decoding. A thread that cannot be started (no memory for its stack, a process at its limit) is
// no reason to end the program: start() says so, and the caller runs without it.
// Implements: a thread by the C runtime's _beginthreadex (so the runtime's per-thread data is
// set up), with the system's default stack size, joined by waiting on its handle; every start
// fails while the environment variable FONIKA_FAIL_THREAD_START is set (for the tests).
// Does not: throw (std::thread would throw std::system_error, and an uncaught one ends the
// program); pass results (the body keeps them where its owner reads them after join()).
#pragma once

#include <functional>
#include <string>

#include <windows.h>

namespace fonika::win32 {

class Thread final {
public:
    Thread() = default;
    ~Thread() { join(); }
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Runs the body on a new thread. False when no thread could be started; `reason` then holds
    // the system's words. At most one body per Thread at a time.
    bool start(std::function<void()> body, std::string& reason);
    bool started() const { return handle_ != nullptr; }
    // Waits for the body to end; at once when none was started.
    void join();

private:
    static unsigned __stdcall entry(void* self);

    HANDLE handle_ = nullptr;
    std::function<void()> body_;
};

}  // namespace fonika::win32
