// The window thread's message loop and its waits.
// Implements: MessageLoopPort (PeekMessageW/TranslateMessage/DispatchMessageW until the queue is
// empty, leaving WM_QUIT queued; Sleep; a GetMessageW loop).
// Does not: translate accelerators or dialog keys (the program has none).
#pragma once

#include "platform/ports.h"

namespace fonika::win32 {

class MessageLoop final : public MessageLoopPort {
public:
    void processPendingMessages() override;
    void sleepMs(std::int32_t milliseconds) override;
    int runMessageLoop() override;
};

}  // namespace fonika::win32
