// Room for threads: how many more threads this process may start now.
//   + tries to start that many threads at once (each waits until all are counted), then ends them:
//     a limit on the user's processes (ulimit -u) or on the process's memory (ulimit -v, a
//     thread's stack) shows as fewer
//   - says nothing of later: other programs of the same user may take the room meanwhile
// Qt needs two threads of its own for a window (the X connection's reader, the D-Bus connection
// that its accessibility bridge opens as the first window shows), and waits for ever where the
// second cannot start; the program asks first. Its own thread, the sound output's, it does
// without where there is room only for Qt's.
#pragma once

#include <cstddef>

namespace fonika::qt {

std::size_t threadRoom(std::size_t wanted);

// Qt's two threads for the window.
inline constexpr std::size_t threadsQtNeeds = 2;

}  // namespace fonika::qt
