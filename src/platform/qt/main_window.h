// MainWindow: the fixed-size chart window.
//   + created hidden with the caption, its frame centred on the primary screen with the nominal
//     outer size, then fitted by the core (before mapping the sizes are client sizes, so the fit
//     gives 530 x 459); the native window is made when the window is first shown
//   + fixed frame with a title bar, minimize and close buttons, no maximize
//   + always on top switched on the native window (no remap, no move, no activation)
//   + Esc closes while that attribute is on
//   + a close request (close box, Alt+F4, Esc, the session's end) goes to the core; when the core
//     lets it proceed the window is destroyed: the core hears first that the window is going (the
//     icon goes), the owned card and about windows go with it, and the message loop ends
//   + covered: on X, a mapped window of another process above it in the stacking order (the
//     window manager's _NET_CLIENT_LIST_STACKING, or the root's children where none manages
//     them) that overlaps it; elsewhere, not the active window
//   + shown in front: un-minimised, shown, raised and activated
//   - the title bar is not kept drawn active while the card has the focus: the window manager
//     draws it
#pragma once

#include <QPointer>
#include <QWidget>

#include "program/program.h"

namespace fonika::qt {

class ChartPanel;

class MainWindow final : public MainWindowPort {
public:
    MainWindow(ChartPanel& panel, ProgramBinding& binding);
    ~MainWindow() override;

    void load() override;
    bool exists() const override;
    bool isVisible() const override;
    void setVisible(bool visible) override;
    bool isMinimised() const override;
    bool isCovered() const override;
    void showInFront() override;
    void setAlwaysOnTop(bool onTop) override;
    void setEscCloses(bool escCloses) override { escCloses_ = escCloses; }
    Size outerSize() const override;
    Size clientSize() const override;
    void setOuterSize(Size size) override;

    // The owner of the card and the about window; null before load() and once destroyed.
    QWidget* widget() const;

    // A close request from outside the window (the end of the user's session).
    void requestClose();

private:
    class Widget;
    friend class Widget;
    // The window's close event: asks the core, then destroys the window when it lets the close
    // proceed. Returns whether the close was accepted.
    bool closeRequested();
    void destroyWindow();

    ChartPanel& panel_;
    ProgramBinding& binding_;
    QPointer<QWidget> widget_;
    bool destroyed_ = false;
    bool escCloses_ = true;
};

}  // namespace fonika::qt
