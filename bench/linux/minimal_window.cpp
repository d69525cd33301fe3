// A plain Qt Widgets window of the chart's size with a caption, shown as soon as the application
// exists: another program's window for the end-to-end tests, and the yardstick of the program's
// memory and idle wake-ups. (The start-up's floor is bare_window.cpp.)
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("minimal"));
    window.setFixedSize(530, 459);
    window.show();
    return QApplication::exec();
}
