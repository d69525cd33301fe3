#include "thread_room.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace fonika::qt {

std::size_t threadRoom(std::size_t wanted) {
    std::mutex mutex;
    std::condition_variable released;
    bool done = false;
    std::vector<std::thread> threads;
    threads.reserve(wanted);
    try {
        for (std::size_t n = 0; n < wanted; ++n) {
            threads.emplace_back([&] {
                std::unique_lock lock(mutex);
                released.wait(lock, [&] { return done; });
            });
        }
    } catch (const std::system_error&) {
        // No room for this one: the ones started are the answer.
    }
    const std::size_t started = threads.size();
    {
        const std::lock_guard lock(mutex);
        done = true;
    }
    released.notify_all();
    for (std::thread& thread : threads) thread.join();
    return started;
}

}  // namespace fonika::qt
