#include "app/lifecycle.h"

#include "app/commands.h"
#include "settings/settings_file.h"
#include "shell/notify_icon.h"

namespace fonika {

namespace {

bool isBlank(unsigned char c) { return c < static_cast<unsigned char>('!'); }

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::size_t pos = 0;
    const std::size_t n = line.size();
    // The program path.
    if (pos < n && line[pos] == '"') {
        const std::size_t close = line.find('"', pos + 1);
        pos = close == std::string_view::npos ? n : close + 1;
    } else {
        const std::size_t space = line.find(' ', pos);
        pos = space == std::string_view::npos ? n : space;
    }
    while (true) {
        while (pos < n && isBlank(static_cast<unsigned char>(line[pos]))) ++pos;
        if (pos >= n) break;
        if (line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            const std::size_t end = close == std::string_view::npos ? n : close;
            arguments.emplace_back(line.substr(pos + 1, end - pos - 1));
            pos = close == std::string_view::npos ? n : close + 1;
        } else {
            // Bytes of multi-byte characters are all above the blank range, so they never split.
            const std::size_t start = pos;
            while (pos < n && !isBlank(static_cast<unsigned char>(line[pos])) && line[pos] != '"') ++pos;
            arguments.emplace_back(line.substr(start, pos - start));
        }
    }
    return arguments;
}

bool isHiddenStart(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments.front() == hiddenStartArgument;
}

int runProgram(Program& program) {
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
    loadSettings(program);
    loadCardWindow(ports);
    installNotifyIcon(program, notifyIconTip);
    // Started hidden, the notification icon is all the user sees until it is pressed.
    if (!isHiddenStart(arguments)) ports.mainWindow.setVisible(true);
}

void onMainWindowGoing(Program& program) { removeNotifyIcon(program); }

bool onMainWindowCloseRequested(Program& program) {
    saveSettings(program);
    return true;
}

}  // namespace fonika
