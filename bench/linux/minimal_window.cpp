// The yardstick for the program's start-up: a plain Qt Widgets window of the chart's size with a
// caption, shown as soon as the application exists.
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
