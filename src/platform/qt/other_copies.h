// The other copies of the program that the user starts on the same display (a start at log-on
// and one from the menu later would give two windows, two icons and two saves).
//   + the first copy holds an exclusive lock (flock) on "$XDG_RUNTIME_DIR/fonika-<display>.lock"
//     as long as it runs (the system lets go of it when the process ends, a crash included), and
//     listens on the socket "fonika-<display>.socket" beside it; a socket that a crashed copy
//     left is removed first, under the lock
//   + a later start finds the lock taken and connects to the socket (trying for a few seconds
//     while the first copy is still starting); each connection the first copy accepts is the
//     core's onLaterCopyStarted
//   + <display> is $DISPLAY, else $WAYLAND_DISPLAY, with anything but letters, digits, "." and "-"
//     as "_"; the runtime folder is the user's own (0700), so no other user reaches the socket
//   - no runtime folder ($XDG_RUNTIME_DIR unset or relative): every start runs as the first
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <string>

#include "program/program.h"

namespace fonika::qt {

class OtherCopies final : public QObject, public OtherCopiesPort {
public:
    explicit OtherCopies(ProgramBinding& binding);
    ~OtherCopies() override;

    bool becomeFirstCopy() override;
    void askFirstCopyToShow() override;

private:
    void acceptLaterCopies();

    ProgramBinding& binding_;
    std::string lockPath_;
    std::string socketPath_;
    int lock_ = -1;
    int server_ = -1;
    std::unique_ptr<QSocketNotifier> listening_;
};

}  // namespace fonika::qt
