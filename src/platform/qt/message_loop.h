// The window thread's message loop and waits.
//   + processPendingMessages: QCoreApplication::processEvents(), which leaves a quit request pending
//   + sleepMs: a real sleep of the thread (QThread::msleep), no events processed
//   + runMessageLoop: QApplication::exec(), until the main window's destruction ends it
#pragma once

#include "platform/ports.h"

namespace fonika::qt {

class MessageLoop final : public MessageLoopPort {
public:
    void processPendingMessages() override;
    void sleepMs(std::int32_t milliseconds) override;
    int runMessageLoop() override;
};

}  // namespace fonika::qt
