#include "platform/win32/window_up.h"

#include <utility>
#include <vector>

namespace fonika::win32 {

namespace {
bool up = false;
std::vector<std::function<void()>> waiting;
}  // namespace

void whenWindowIsUp(std::function<void()> task) {
    if (up) {
        task();
        return;
    }
    waiting.push_back(std::move(task));
}

void windowIsUp() {
    if (up) return;
    up = true;
    // A task that queues another runs that one at once.
    std::vector<std::function<void()>> tasks = std::move(waiting);
    waiting.clear();
    for (std::function<void()>& task : tasks) task();
}

}  // namespace fonika::win32
