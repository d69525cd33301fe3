// AboutWindow: the owned, borderless about box.
//   + a frameless tool window owned by the main window, 356 x 395 outer, centred on the primary
//     screen, shown and activated when opened; one at a time (the core restores or activates it)
//   + white, with its own thin sunken frame; the logo at the client area's top-left corner
//   + the controls of the design: 图片框1 (the author picture, move cursor), the labels and the
//     hyperlinks, in "宋体" 9 pt (12 px) or the nearest CJK font the system has
//   + a left press on the background or the logo closes it once the press has been handled; a left
//     press on the picture drags it (QWindow::startSystemMove); Esc closes it
//   - a press on a label does nothing; a hyperlink opens its target itself (link_label.h)
#pragma once

#include <QPointer>
#include <QWidget>

#include "program/program.h"

namespace fonika::qt {

class MainWindow;

class AboutWindow final : public AboutWindowPort {
public:
    AboutWindow(MainWindow& owner, ProgramBinding& binding) : owner_(owner), binding_(binding) {}

    bool exists() const override;
    void open(const AboutWindowDesign& design) override;
    bool isMinimised() const override;
    void restore() override;
    void activate() override;
    void closeLater() override;
    void dragWithPointer() override;

private:
    MainWindow& owner_;
    ProgramBinding& binding_;
    QPointer<QWidget> widget_;
};

}  // namespace fonika::qt
