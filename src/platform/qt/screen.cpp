#include "screen.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace fonika::qt {

namespace {

QRect primaryGeometry() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->geometry() : QRect();
}

}  // namespace

std::int32_t Screen::cursorScreenX() const { return QCursor::pos().x(); }
std::int32_t Screen::cursorScreenY() const { return QCursor::pos().y(); }
std::int32_t Screen::screenWidth() const { return primaryGeometry().width(); }
std::int32_t Screen::screenHeight() const { return primaryGeometry().height(); }

}  // namespace fonika::qt
