// CardWindow: the owned pop-up that shows one information card.
//   + a frameless tool window owned by the main window (no taskbar entry, above its owner,
//     destroyed with it), 309 x 314 outer, with a thin sunken frame painted by itself
//   + the card picture at the client area's top-left corner, natural size, clipped by the frame;
//     on a scaled screen the double picture at that screen's ratio (pictures.h), pixel for pixel
//   + the four-headed move cursor over the whole card
//   + shown where the core moved it, and activated, so that it takes the keyboard focus
//   + its four events: close request (Esc included), loss of activation while shown, left press,
//     right press
//   + the drag is the window manager's move (QWindow::startSystemMove); the keyboard grab of that
//     move is no loss of focus
//   - dragWithPointer() returns as soon as the move has started, not when the button is released:
//     the window manager holds the pointer meanwhile; without a window manager the card does not move
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "program/program.h"

namespace fonika::qt {

class MainWindow;

class CardWindow final : public CardWindowPort {
public:
    CardWindow(MainWindow& owner, ProgramBinding& binding) : owner_(owner), binding_(binding) {}

    void load() override;
    bool exists() const override;
    void setPicture(PictureBytes gif) override;
    Size outerSize() const override;
    void move(std::int32_t left, std::int32_t top) override;
    void show() override;
    void hide() override;
    bool isVisible() const override;
    void dragWithPointer() override;

private:
    class Widget;
    MainWindow& owner_;
    ProgramBinding& binding_;
    QPointer<Widget> widget_;
};

}  // namespace fonika::qt
