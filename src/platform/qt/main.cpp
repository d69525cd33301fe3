// The Linux program: the portable core with the Qt adapters of every port. All of the program's
// behaviour is the core's (runProgram); this file only builds the adapters and binds them.
#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <cstdio>
#include <future>

#include "about_window.h"
#include "app/lifecycle.h"
#include "autostart_entry.h"
#include "card_window.h"
#include "chart_panel.h"
#include "command_options.h"
#include "file_store.h"
#include "main_window.h"
#include "message_box.h"
#include "message_loop.h"
#include "other_copies.h"
#include "pictures.h"
#include "platform_choice.h"
#include "popup_menu.h"
#include "process.h"
#include "pulse_output_loader.h"
#include "screen.h"
#include "session_end.h"
#include "thread_room.h"
#include "tray_icon.h"
#include "ui/window_designs.h"

int main(int argc, char* argv[]) {
    using namespace fonika;

    // --help and --version answer at once, and an unknown option ends the start: before any
    // window, settings file or start entry is touched.
    if (const std::optional<int> exitCode = qt::answerCommandOptions(argc, argv, FONIKA_VERSION)) return *exitCode;

    // Qt cannot show a window without two threads of its own (it would wait for ever for the
    // second): without room for them the program says so and ends. The sound output takes one
    // more once the window is up; finding no room, it stays silent.
    if (qt::threadRoom(qt::threadsQtNeeds) < qt::threadsQtNeeds) {
        std::fprintf(stderr, "Fonika: the system lets this user start no more threads (a limit on processes or "
                             "memory), so the program cannot start.\n");
        return noWindowExitCode;
    }

    // X where a Wayland session offers it too (Xwayland): the card and the menu need the pointer's
    // position and their own placement, which Wayland gives no client.
    if (const auto platform = qt::platformFor(qt::sessionOf(argc, argv))) {
        qputenv("QT_QPA_PLATFORM", QByteArray::fromStdString(*platform));
    }
    QApplication application(argc, argv);
    // The program ends with its main window, not with the last visible window: the help box or
    // the about window may close while the chart is hidden in the tray.
    QApplication::setQuitOnLastWindowClosed(false);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.fonika"));
    // The program icon once the window is up: decoding its eight sizes and handing them to the
    // window system cost the first window a fifth of its start. (Before the notification icon,
    // which is made from it as soon as the event loop runs.)
    QTimer::singleShot(0, &application,
                       [] { QApplication::setWindowIcon(qt::iconFromImages(qt::programIconImages())); });

    // The sound output starts once the window is up: it costs the start-up nothing.
    qt::PulseOutputLoader soundOutput;
    QTimer::singleShot(0, &application, [&soundOutput] { soundOutput.start(); });

    // The chart picture decodes when the panel first draws, once the window is mapped, for the
    // scale of the primary screen, where the window opens. Decoded on a worker thread while the
    // window was being made, it slowed the making of the window by about what the decoding takes
    // (both threads fault in new memory at once): the window came up later and the chart no sooner.
    const QScreen* primary = QGuiApplication::primaryScreen();
    const DisplayScale chartScale = qt::scaleOfRatio(primary != nullptr ? primary->devicePixelRatio() : 1.0);
    qt::ChartPanel chartPanel(std::async(std::launch::deferred, [chartScale] {
        return qt::imageForScale(mainWindowDesign().chartPicture, chartScale);
    }).share(), chartScale);
    // The binding first, then the adapters that report events through it, then the program,
    // which binds itself; only runProgram makes the windows from which events come.
    ProgramBinding binding;
    qt::MainWindow mainWindow(chartPanel, binding);
    qt::CardWindow cardWindow(mainWindow, binding);
    qt::AboutWindow aboutWindow(mainWindow, binding);
    qt::PopupMenu menu;
    qt::MessageBox messageBox;
    qt::MessageLoop loop;
    qt::Screen screen;
    qt::Process process;
    qt::FileStore files;
    qt::AutostartEntry startEntry;
    qt::TrayIcon trayIcon(binding);
    qt::OtherCopies copies(binding);

    Program program(Ports{mainWindow, chartPanel, cardWindow, aboutWindow, menu, messageBox, soundOutput, loop,
                          screen, process, files, startEntry, trayIcon, copies},
                    binding);
    // Logging off or shutting down asks the main window to close, which saves the settings.
    qt::closeAtSessionEnd(mainWindow);

    return runProgram(program);
}
