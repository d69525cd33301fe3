#include "message_loop.h"

#include <QApplication>
#include <QThread>
#include <algorithm>

namespace fonika::qt {

void MessageLoop::processPendingMessages() { QCoreApplication::processEvents(); }

void MessageLoop::sleepMs(std::int32_t milliseconds) {
    QThread::msleep(static_cast<unsigned long>(std::max(milliseconds, 0)));
}

int MessageLoop::runMessageLoop() { return QApplication::exec(); }

}  // namespace fonika::qt
