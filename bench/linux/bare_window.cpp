// The floor of the program's start-up: the plainest window Qt Widgets can map. A QWidget of the
// toolkit's own size, with no caption, no size constraint and nothing in it, shown as soon as the
// application exists.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.show();
    return QApplication::exec();
}
