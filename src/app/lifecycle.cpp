#include "app/lifecycle.h"

#include "app/commands.h"
#include "settings/settings_file.h"
#include "shell/notify_icon.h"

namespace fonika {

bool isHiddenStart(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == hiddenStartArgument;
}

int runProgram(Program& program) {
    if (!program.ports.copies.becomeFirstCopy()) {
        // The first copy serves the user; a hidden start (at log-on) has nothing to ask of it.
        if (!isHiddenStart(program.ports.process.commandLineArguments())) program.ports.copies.askFirstCopyToShow();
        return 0;
    }
    program.ports.mainWindow.load();
    if (!program.ports.mainWindow.exists()) {
        // Without its window the program could only wait for ever in a loop that serves nothing.
        program.ports.process.reportFatalProblem(
            "Fonika: the main window could not be made, so the program cannot start.");
        return noWindowExitCode;
    }
    onMainWindowCreated(program);
    return program.ports.loop.runMessageLoop();
}

namespace {

// Width first, then height, each from a fresh reading: the frame keeps its size and the client
// area becomes exactly the chart panel.
void fitWindowToChart(Ports& ports) {
    {
        const Size outer = ports.mainWindow.outerSize();
        const Size client = ports.mainWindow.clientSize();
        const Size panel = ports.chartPanel.size();
        ports.mainWindow.setOuterSize({outer.width - client.width + panel.width, outer.height});
    }
    {
        const Size outer = ports.mainWindow.outerSize();
        const Size client = ports.mainWindow.clientSize();
        const Size panel = ports.chartPanel.size();
        ports.mainWindow.setOuterSize({outer.width, outer.height - client.height + panel.height});
    }
}

void loadCardWindow(Ports& ports) {
    if (!ports.cardWindow.exists()) ports.cardWindow.load();
}

}  // namespace

void onMainWindowCreated(Program& program) {
    Ports& ports = program.ports;
    const std::vector<std::string> arguments = ports.process.commandLineArguments();
    fitWindowToChart(ports);
    buildHotSpots(program.spots);
    syncSettings(program, false);
    loadCardWindow(ports);
    installNotifyIcon(program, notifyIconTip);
    // Started hidden, the notification icon is all the user sees until it is pressed.
    if (!isHiddenStart(arguments)) ports.mainWindow.setVisible(true);
}

void onMainWindowRescaled(Program& program) { fitWindowToChart(program.ports); }

void onMainWindowGoing(Program& program) { removeNotifyIcon(program); }

void onLaterCopyStarted(Program& program) { program.ports.mainWindow.showInFront(); }

bool onMainWindowCloseRequested(Program& program) {
    syncSettings(program, true);
    return true;
}

}  // namespace fonika
