// The other copies of the program in the user's session (a start from the Run key at log-on, and
// one from a shortcut later, would give two windows, two icons and two saves).
// Implements: OtherCopiesPort. The first copy holds the named mutex "Local\Fonika(Qira).FirstCopy"
// (Local: one per session, so each user who is logged on has a copy of their own) until it ends;
// a later start finds the first copy's main window by its class (waiting a few seconds while the
// first copy is still making it), lets it take the foreground (AllowSetForegroundWindow: the new
// start is what the user just did) and posts it the registered message laterCopyMessage(), which
// the main window turns into the core's onLaterCopyStarted.
// Does not: pass the later start's arguments on (the core decides what a later start asks).
#pragma once

#include <windows.h>

#include "platform/ports.h"

namespace fonika::win32 {

class OtherCopies final : public OtherCopiesPort {
public:
    OtherCopies() = default;
    ~OtherCopies() override;
    OtherCopies(const OtherCopies&) = delete;
    OtherCopies& operator=(const OtherCopies&) = delete;

    bool becomeFirstCopy() override;
    void askFirstCopyToShow() override;

private:
    HANDLE firstCopy_ = nullptr;  // the mutex, held while this copy is the first
};

// The message by which a later start asks the first copy's main window to come forward (0 when
// it could not be registered).
UINT laterCopyMessage();

}  // namespace fonika::win32
